# A Caesar cipher character by character: indexing, ord, chr and a growing
# text, 1,500 passes over a 112-character line.
def shift(c, key):
    if "a" <= c <= "z":
        return chr((ord(c) - 97 + key) % 26 + 97)
    if "A" <= c <= "Z":
        return chr((ord(c) - 65 + key) % 26 + 65)
    return c

def main():
    line = "The Quick Brown Fox Jumps Over The Lazy Dog, "
    line = line + "then packs my box with five dozen liquor jugs; SPHINX OF BLACK QUARTZ."
    total = 0
    coded = ""
    for turn in range(1, 1501):
        coded = ""
        for i in range(len(line)):
            c = shift(line[i], turn % 26)
            coded = coded + c
        total = total + ord(coded[turn % 100])
    print(coded)
    print(total)

main()
