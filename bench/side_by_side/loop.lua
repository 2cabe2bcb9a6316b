-- A numeric for loop: 1M iterations of float and integer arithmetic.
local function main()
  local total = 0.0
  local n = 0
  for i = 1, 1000000 do
    total = total + i * 0.5
    n = n + i % 7
  end
  print(string.format("%.0f %d", total, n))
end

main()
