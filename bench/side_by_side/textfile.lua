-- A text file of 60,000 lines written and read back: a label line and a
-- number line per entry, the numbers summed as they are read.
local f = assert(io.open("bench_lines.txt", "w"))
for i = 1, 30000 do
  f:write("entry\n")
  f:write(string.format(" %.10E\n", i * 3 % 1000))
end
f:close()
local sum, lines = 0.0, 0
f = assert(io.open("bench_lines.txt", "r"))
while true do
  local label = f:read("l")
  if label == nil then break end
  sum = sum + tonumber(f:read("l"))
  lines = lines + 2
end
f:close()
print(string.format("%d %.0f", lines, sum))
