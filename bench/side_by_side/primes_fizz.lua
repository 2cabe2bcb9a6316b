-- Nested for loops with if/else chains: the primes below 6,000 by trial
-- division, and FizzBuzz counts of the numbers up to 100,000.
local primes = 0
for n = 2, 6000 do
  local composite = false
  for d = 2, math.floor(math.sqrt(n)) do
    if n % d == 0 then composite = true end
  end
  if not composite then primes = primes + 1 end
end
local fizz, buzz, fizzBuzz, plain = 0, 0, 0, 0
for n = 1, 100000 do
  local r = n % 15
  if r == 0 then
    fizzBuzz = fizzBuzz + 1
  elseif r == 5 or r == 10 then
    buzz = buzz + 1
  elseif n % 3 == 0 then
    fizz = fizz + 1
  else
    plain = plain + 1
  end
end
print(primes .. " " .. fizz .. " " .. buzz .. " " .. fizzBuzz .. " " .. plain)
