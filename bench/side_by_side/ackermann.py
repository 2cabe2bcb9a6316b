# Ackermann's function of 3 and 6: about 172,000 calls, each inner call
# the argument of an outer one.
import sys

def ack(m, n):
    if m == 0:
        return n + 1
    if n == 0:
        return ack(m - 1, 1)
    return ack(m - 1, ack(m, n - 1))

def main():
    sys.setrecursionlimit(10000)
    print(ack(3, 6))

main()
