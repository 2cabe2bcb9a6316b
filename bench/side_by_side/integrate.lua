-- Float arithmetic with math functions: the midpoint rule over 0 to 1,
-- 100,000 strips, of a sum of sin, cos, sqrt, atan and exp.
local function curve(x)
  return math.sin(x) * math.cos(x) + math.sqrt(x) + math.atan(x) + math.exp(-x)
end

local strips = 100000
local width = 1 / strips
local sum = 0.0
for i = 0, strips - 1 do
  sum = sum + curve((i + 0.5) * width)
end
print(math.floor(sum * width * 1000000 + 0.5))
