# Float arithmetic with math functions: the midpoint rule over 0 to 1,
# 100,000 strips, of a sum of sin, cos, sqrt, atan and exp.
import math

def curve(x):
    return math.sin(x) * math.cos(x) + math.sqrt(x) + math.atan(x) + math.exp(-x)

def main():
    strips = 100000
    width = 1 / strips
    total = 0.0
    for i in range(strips):
        total = total + curve((i + 0.5) * width)
    print(math.floor(total * width * 1000000 + 0.5))

main()
