-- String building: 200k rounds of substring, length and find.
local s, n = "", 0
for i = 1, 200000 do
  local start = i % 5 + 1
  s = string.sub("abcdefghij", start, start + 3) .. s
  if #s > 200 then s = "" end
  n = n + (string.find(s, "fg", 1, true) or 0)
end
print(n)
