# Towers of Hanoi with 19 discs: a recursive function that counts its
# 524,287 moves in a shared cell and keeps a checksum of the pegs.
def hanoi(discs, source, target, spare, counts):
    if discs == 0:
        return
    hanoi(discs - 1, source, spare, target, counts)
    counts[0] = counts[0] + 1
    counts[1] = (counts[1] * 3 + source * 4 + target) % 1000003
    hanoi(discs - 1, spare, target, source, counts)

def main():
    counts = [0, 0]
    hanoi(19, 1, 3, 2, counts)
    print(counts[0], counts[1])

main()
