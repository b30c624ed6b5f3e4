"""Reads a picture written by scripts/pictures with an XML parser and prints
the screen it shows, one row a line, trailing blanks dropped: what a browser
would draw, to be compared with the pane the picture was taken from.

    python3 svg_screen.py PICTURE.svg COLUMNS ROWS

Each text element must stand on the picture's grid (cells of 9 x 18 units
inside a margin of 12, the baseline 14 units down the cell) and be stretched
to exactly its cells; one that does not, or that overlaps another, is an
error, as are elements the script never writes."""

import sys
import xml.etree.ElementTree as ElementTree

CELL_WIDTH, CELL_HEIGHT, MARGIN, BASELINE = 9, 18, 12, 14
SVG = "{http://www.w3.org/2000/svg}"


def fail(message):
    sys.exit(f"{sys.argv[1]}: {message}")


def cell_of(element, attribute, size, offset, count):
    value = int(element.get(attribute))
    index, rest = divmod(value - offset, size)
    if rest or not 0 <= index < count:
        fail(f"{attribute}={value} is off the grid: {ElementTree.tostring(element)!r}")
    return index


def main():
    path, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    root = ElementTree.parse(path).getroot()
    if root.tag != SVG + "svg":
        fail(f"the root is {root.tag}, not svg")
    screen = [[" "] * columns for _ in range(rows)]
    texts = list(root.iter(SVG + "text"))
    if not texts:
        fail("no text at all")
    for text in texts:
        if len(text):
            fail(f"a text element with children: {ElementTree.tostring(text)!r}")
        run = text.text or ""
        x = cell_of(text, "x", CELL_WIDTH, MARGIN, columns)
        y = cell_of(text, "y", CELL_HEIGHT, MARGIN + BASELINE, rows)
        if int(text.get("textLength")) != len(run) * CELL_WIDTH:
            fail(f"row {y + 1}: {run!r} is not stretched to its {len(run)} cells")
        if x + len(run) > columns:
            fail(f"row {y + 1}: {run!r} runs past column {columns}")
        for offset, character in enumerate(run):
            if screen[y][x + offset] != " ":
                fail(f"row {y + 1}, column {x + offset + 1}: two texts in one cell")
            screen[y][x + offset] = character
    for line in screen:
        print("".join(line).rstrip(" "))


main()
