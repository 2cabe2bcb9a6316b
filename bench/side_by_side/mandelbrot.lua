-- A Mandelbrot escape count: 80 x 40 points, at most 100 rounds each,
-- a while loop whose condition joins two comparisons with and.
local function escape(cx, cy)
  local x, y, rounds = 0.0, 0.0, 0
  while rounds < 100 and x * x + y * y <= 4 do
    local t = x * x - y * y + cx
    y = 2 * x * y + cy
    x = t
    rounds = rounds + 1
  end
  return rounds
end

local total, inside = 0, 0
for row = 0, 39 do
  for column = 0, 79 do
    local rounds = escape(-2 + column * 0.0375, -1.2 + row * 0.06)
    total = total + rounds
    if rounds == 100 then inside = inside + 1 end
  end
end
print(total .. " " .. inside)
