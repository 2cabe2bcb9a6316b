-- Splitting a line into words with string.find and string.sub, 10,000
-- times, and counting them with an if/elseif chain on texts.
local line = "the quick brown fox jumps over the lazy dog and a cat sees the fox and an owl"
local articles, animals, others, letters = 0, 0, 0, 0
for turn = 1, 10000 do
  local rest = line
  while #rest > 0 do
    local item
    local at = string.find(rest, " ", 1, true)
    if at == nil then
      item = rest
      rest = ""
    else
      item = string.sub(rest, 1, at - 1)
      rest = string.sub(rest, at + 1)
    end
    if item == "the" or item == "a" or item == "an" then
      articles = articles + 1
    elseif item == "fox" or item == "dog" or item == "cat" or item == "owl" then
      animals = animals + 1
    else
      others = others + 1
    end
    letters = letters + #item
  end
end
print(articles .. " " .. animals .. " " .. others .. " " .. letters)
