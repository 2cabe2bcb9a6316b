-- A Caesar cipher character by character: byte codes, string.char and a
-- growing string, 1,500 passes over a 112-character line.
local function shift(c, key)
  local code = string.byte(c)
  if code >= 97 and code <= 122 then return string.char((code - 97 + key) % 26 + 97) end
  if code >= 65 and code <= 90 then return string.char((code - 65 + key) % 26 + 65) end
  return c
end

local line = "The Quick Brown Fox Jumps Over The Lazy Dog, "
line = line .. "then packs my box with five dozen liquor jugs; SPHINX OF BLACK QUARTZ."
local sum, coded = 0, ""
for turn = 1, 1500 do
  coded = ""
  for i = 1, #line do
    coded = coded .. shift(line:sub(i, i), turn % 26)
  end
  sum = sum + string.byte(coded, turn % 100 + 1)
end
print(coded)
print(sum)
