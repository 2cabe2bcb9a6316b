-- Mutual recursion: isEven and isOdd call each other down to 0 (boolean
-- results), and Hofstadter's Female and Male sequences (integer results).
local isEven, male

local function isOdd(n)
  if n == 0 then return false end
  return isEven(n - 1)
end

function isEven(n)
  if n == 0 then return true end
  return isOdd(n - 1)
end

local function female(n)
  if n == 0 then return 1 end
  return n - male(female(n - 1))
end

function male(n)
  if n == 0 then return 0 end
  return n - female(male(n - 1))
end

local evens, sum = 0, 0
for n = 1, 800 do
  if isEven(n) then evens = evens + 1 end
end
for n = 0, 16 do
  sum = sum + female(n) + male(n)
end
print(evens .. " " .. sum)
