# Recursive Fibonacci of 27: about 630,000 calls.
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

def main():
    print(fib(27))

main()
