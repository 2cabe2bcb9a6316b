# Functions with local variables and a while loop: Euclid's gcd of every
# pair up to 200, and the Collatz lengths of the numbers up to 20,000.
def gcd(a, b):
    while b != 0:
        t = a % b
        a = b
        b = t
    return a

def collatz_length(n):
    steps = 0
    while n != 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        steps = steps + 1
    return steps

def main():
    total = 0
    for i in range(1, 201):
        for j in range(1, 201):
            total = total + gcd(i, j)
    longest = 0
    for i in range(1, 20001):
        length = collatz_length(i)
        if length > longest:
            longest = length
    print(total, longest)

main()
