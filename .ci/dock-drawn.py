#!/usr/bin/env python3
"""Checks a screenshot of the default session for the dock: a bar along the bottom edge, about the screen's
centre, set off from the desktop behind it and holding icons of other colours than its own.

Usage: .ci/dock-drawn.py SCREENSHOT.png
"""
import collections
import subprocess
import sys


def read(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, rgb


def main(path):
    width, height, data = read(path)
    pixel = lambda x, y: tuple(data[3 * (y * width + x):3 * (y * width + x) + 3])
    differs = lambda a, b: sum(abs(p - q) for p, q in zip(a, b)) > 24
    desktop = pixel(4, height - 4)

    # The widest run that is not the desktop, on a row of the bottom band.
    best = (0, 0, 0)  # length, first x, row
    for y in range(height - 160, height):
        run = 0
        for x in range(width):
            run = run + 1 if differs(pixel(x, y), desktop) else 0
            if run > best[0]:
                best = (run, x - run + 1, y)
    length, left, row = best
    if length < 150:
        return f"no bar at the bottom edge (widest run off the desktop's colour: {length} px)"
    centre = left + length / 2
    if abs(centre - width / 2) > width * 0.2:
        return f"the widest run at the bottom ({length} px at x={left}) is not about the centre"

    # Icons: the bar's band holds colours other than the bar's own.
    band = [pixel(x, y) for y in range(max(0, row - 40), min(height, row + 40)) for x in range(left, left + length)]
    bar_colour, _ = collections.Counter(band).most_common(1)[0]
    others = sum(1 for p in band if differs(p, bar_colour) and differs(p, desktop))
    if others < len(band) * 0.02:
        return f"the bar at y={row} shows no icons ({others} of {len(band)} pixels differ from it)"
    print(f"dock drawn: a bar {length} px wide at y={row}, {100 * others // len(band)}% of its band in other colours")
    return None


if __name__ == "__main__":
    problem = main(sys.argv[1])
    if problem:
        print(f"dock-drawn: {sys.argv[1]}: {problem}", file=sys.stderr)
        sys.exit(1)
