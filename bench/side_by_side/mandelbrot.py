# A Mandelbrot escape count: 80 x 40 points, at most 100 rounds each,
# a while loop whose condition joins two comparisons with and.
def escape(cx, cy):
    x = y = 0.0
    rounds = 0
    while rounds < 100 and x * x + y * y <= 4:
        t = x * x - y * y + cx
        y = 2 * x * y + cy
        x = t
        rounds = rounds + 1
    return rounds

def main():
    total = inside = 0
    for row in range(40):
        for column in range(80):
            rounds = escape(-2 + column * 0.0375, -1.2 + row * 0.06)
            total = total + rounds
            if rounds == 100:
                inside = inside + 1
    print(total, inside)

main()
