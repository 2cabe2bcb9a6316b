# Nested for loops with if/else and match: the primes below 6,000 by
# trial division, and FizzBuzz counts of the numbers up to 100,000.
import math

def main():
    primes = 0
    for n in range(2, 6001):
        composite = False
        for d in range(2, math.isqrt(n) + 1):
            if n % d == 0:
                composite = True
        if not composite:
            primes = primes + 1
    fizz = buzz = fizz_buzz = plain = 0
    for n in range(1, 100001):
        match n % 15:
            case 0:
                fizz_buzz = fizz_buzz + 1
            case 5:
                buzz = buzz + 1
            case 10:
                buzz = buzz + 1
            case _:
                if n % 3 == 0:
                    fizz = fizz + 1
                else:
                    plain = plain + 1
    print(primes, fizz, buzz, fizz_buzz, plain)

main()
