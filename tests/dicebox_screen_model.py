"""The screen a whole scripted game of dicebox leaves in a window of any size,
worked out from the screen driver's own rules (positions outside the window
refused, a write into the last column moving on at once, the window scrolled
at its bottom, clear to the end of the row) and held against a captured pane.

    python3 dicebox_screen_model.py COLUMNS ROWS PANE CURSOR ANSWER...

PANE is the pane as `tmux capture-pane -p` gives it, CURSOR the pane's
0-based "x,y"; each ANSWER is one typed line. The pips are thrown at random,
so a cell of a face row may hold either a pip or a blank. Prints what
differs and fails when anything does."""

import sys

ANY_FACE_CELL = "?"
UL, UR, LL, LR, HBAR, VBAR = "╔", "╗", "╚", "╝", "═", "║"
LINE = 80  # the game lays itself out for 80 columns, whatever the window


class Screen:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.cells = [[" "] * width for _ in range(height)]
        self.x, self.y = 1, 1

    def goto(self, x, y):
        x, y = x & 255, y & 255
        if 1 <= x <= self.width and 1 <= y <= self.height:
            self.x, self.y = x, y

    def put(self, char):
        if char == "\r":
            self.x = 1
        elif char == "\n":
            self.y += 1
        else:
            self.cells[self.y - 1][self.x - 1] = char
            self.x += 1
        if self.x > self.width:
            self.x, self.y = 1, self.y + 1
        while self.y > self.height:
            # The scroll moves rows 2 to last up and blanks the last: a window
            # one row high has no such rows, and the console changes nothing.
            if self.height > 1:
                self.cells = self.cells[1:] + [[" "] * self.width]
            self.y -= 1

    def write(self, text):
        for char in text:
            self.put(char)

    def clear_to_end_of_row(self):
        for x in range(self.x, self.width + 1):
            self.cells[self.y - 1][x - 1] = " "

    def box(self, x, y, width, height):
        if x < 0:
            x = int((LINE - width) / 2)
        for row, left, right in ((y, UL, UR), (y + height - 1, LL, LR)):
            self.goto(x, row)
            self.write(left + HBAR * max(width - 2, 0) + right)
        for i in range(1, height - 1):
            self.goto(x, y + i)
            self.write(VBAR)
            self.goto(x + width - 1, y + i)
            self.write(VBAR)


def play(screen, answers):
    lines = iter(answers)

    def typed():
        line = next(lines)
        screen.write(line + "\r\n")
        return line

    screen.goto(1, 1)
    banner = "GONNA Roll THE BONES!"
    screen.box(-1, 1, len(banner) + 4, 3)
    screen.goto((LINE - len(banner)) // 2, 2)
    screen.write(banner)
    while True:
        while True:
            for row in range(6, 19):
                screen.goto(1, row)
                screen.clear_to_end_of_row()
            screen.goto(1, 6)
            screen.write(">>How many dice will we Roll this game? (1-5, or 0 to exit): ")
            line = typed()
            while not line.strip():
                line = typed()
            dice = int(line.split()[0])
            if not 0 <= dice <= 5:
                screen.goto(1, 24)
                screen.write(">>The legal range is 1-5 Dice!")
            else:
                break
        screen.goto(1, 24)
        screen.clear_to_end_of_row()
        if dice == 0:
            return
        first = (LINE - dice * 9) // 2
        while True:
            screen.goto(1, 16)
            screen.clear_to_end_of_row()
            count = dice if dice * 9 + first < LINE else (LINE - first) // 9
            for i in range(count):
                screen.box(first + 9 * i, 9, 7, 5)
                for j in range(3):
                    screen.goto(first + 1 + 9 * i, 10 + j)
                    screen.write(ANY_FACE_CELL * 5)
            screen.goto(1, 16)
            screen.write(">>Roll again? (Y/N): ")
            if typed()[:1] not in ("y", "Y"):
                break
        screen.goto(1, 18)
        screen.write(">>Play another game? (Y/N): ")
        if typed()[:1] not in ("y", "Y"):
            return


def main():
    width, height, pane, cursor = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    screen = Screen(width, height)
    play(screen, sys.argv[5:])
    with open(pane, encoding="utf-8") as f:
        shown = f.read().split("\n")[:height]
    differs = False
    for number, (cells, got) in enumerate(zip(screen.cells, shown), 1):
        got = got.ljust(width)
        if len(got) != width or any(
            want != have and not (want == ANY_FACE_CELL and have in "o ")
            for want, have in zip(cells, got)
        ):
            differs = True
            print(f"row {number}: '{got.rstrip()}', expected '{''.join(cells).rstrip()}'")
    expected_cursor = f"{screen.x - 1},{screen.y - 1}"
    if cursor != expected_cursor:
        differs = True
        print(f"cursor {cursor}, expected {expected_cursor}")
    sys.exit(1 if differs else 0)


if __name__ == "__main__":
    main()
