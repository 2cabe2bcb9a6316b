# A text file of 60,000 lines written and read back: a label line and a
# number line per entry, the numbers summed as they are read.
def main():
    with open("bench_lines.txt", "w") as f:
        for i in range(1, 30001):
            f.write("entry\n")
            f.write(f"{float(i * 3 % 1000): .10E}\n")
    total = 0.0
    lines = 0
    with open("bench_lines.txt") as f:
        while True:
            label = f.readline()
            if not label:
                break
            total = total + float(f.readline())
            lines = lines + 2
    print(lines, round(total))

main()
