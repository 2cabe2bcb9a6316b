# Splitting a line into words with find and slices, 10,000 times, and
# counting them with a match on texts.
def main():
    line = "the quick brown fox jumps over the lazy dog and a cat sees the fox and an owl"
    articles = animals = others = letters = 0
    for turn in range(10000):
        rest = line
        while len(rest) > 0:
            at = rest.find(" ")
            if at < 0:
                item = rest
                rest = ""
            else:
                item = rest[:at]
                rest = rest[at + 1:]
            match item:
                case "the" | "a" | "an":
                    articles = articles + 1
                case "fox" | "dog" | "cat" | "owl":
                    animals = animals + 1
                case _:
                    others = others + 1
            letters = letters + len(item)
    print(articles, animals, others, letters)

main()
