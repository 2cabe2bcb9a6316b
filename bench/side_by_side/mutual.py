# Mutual recursion: is_even and is_odd call each other down to 0 (bool
# results), and Hofstadter's Female and Male sequences (int results).
import sys

def is_odd(n):
    if n == 0:
        return False
    return is_even(n - 1)

def is_even(n):
    if n == 0:
        return True
    return is_odd(n - 1)

def female(n):
    if n == 0:
        return 1
    return n - male(female(n - 1))

def male(n):
    if n == 0:
        return 0
    return n - female(male(n - 1))

def main():
    sys.setrecursionlimit(10000)
    evens = 0
    for n in range(1, 801):
        if is_even(n):
            evens = evens + 1
    total = 0
    for n in range(0, 17):
        total = total + female(n) + male(n)
    print(evens, total)

main()
