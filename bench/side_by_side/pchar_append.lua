-- Text append: p = p .. "x", 300k times.
local p = ""
for i = 1, 300000 do
  p = p .. "x"
end
print(string.sub(p, 1, 5))
