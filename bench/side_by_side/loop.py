# A numeric for loop: 1M iterations of float and integer arithmetic.
def main():
    total = 0.0
    n = 0
    for i in range(1, 1000001):
        total = total + i * 0.5
        n = n + i % 7
    print(f"{total:.0f} {n}")

main()
