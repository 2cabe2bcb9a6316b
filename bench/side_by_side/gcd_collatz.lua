-- Functions with local variables and a while loop: Euclid's gcd of every
-- pair up to 200, and the Collatz lengths of the numbers up to 20,000.
local function gcd(a, b)
  while b ~= 0 do
    local t = a % b
    a = b
    b = t
  end
  return a
end

local function collatzLength(n)
  local steps = 0
  while n ~= 1 do
    if n % 2 == 0 then
      n = n // 2
    else
      n = 3 * n + 1
    end
    steps = steps + 1
  end
  return steps
end

local total, longest = 0, 0
for i = 1, 200 do
  for j = 1, 200 do
    total = total + gcd(i, j)
  end
end
for i = 1, 20000 do
  local steps = collatzLength(i)
  if steps > longest then longest = steps end
end
print(total .. " " .. longest)
