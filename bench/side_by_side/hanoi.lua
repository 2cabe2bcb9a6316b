-- Towers of Hanoi with 19 discs: a recursive function that counts its
-- 524,287 moves in a shared table and keeps a checksum of the pegs.
local function hanoi(discs, source, target, spare, counts)
  if discs == 0 then return end
  hanoi(discs - 1, source, spare, target, counts)
  counts.moves = counts.moves + 1
  counts.check = (counts.check * 3 + source * 4 + target) % 1000003
  hanoi(discs - 1, spare, target, source, counts)
end

local counts = { moves = 0, check = 0 }
hanoi(19, 1, 3, 2, counts)
print(counts.moves .. " " .. counts.check)
