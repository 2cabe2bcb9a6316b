# String building: 200k rounds of slicing, length and find.
def main():
    s = ""
    n = 0
    for i in range(1, 200001):
        start = i % 5
        s = "abcdefghij"[start:start + 4] + s
        if len(s) > 200:
            s = ""
        n = n + s.find("fg") + 1
    print(n)

main()
