# Text append: p = p + "x", 300k times.
def main():
    p = ""
    for i in range(300000):
        p = p + "x"
    print(p[:5])

main()
