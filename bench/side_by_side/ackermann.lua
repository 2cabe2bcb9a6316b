-- Ackermann's function of 3 and 6: about 172,000 calls, each inner call
-- the argument of an outer one.
local function ack(m, n)
  if m == 0 then return n + 1 end
  if n == 0 then return ack(m - 1, 1) end
  return ack(m - 1, ack(m, n - 1))
end

print(ack(3, 6))
