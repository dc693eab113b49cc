#!/usr/bin/python3
"""Build the three emblem GIFs from the text drawings in assets/emblem.

Each drawing is 24 lines of 19 characters, one palette index per pixel
written as a hex digit, with "." for the transparent index 14.  The
palette is assets/emblem/palette.txt.  The drawings are checked before
anything is written, so a slip of the pen fails the build of the pictures
instead of turning up as a wrong pixel in the window.

Usage: make_emblem.py [EMBLEM_DIR]   (default: ../assets/emblem from here)
"""

import os
import struct
import sys

WIDTH, HEIGHT = 19, 24
TRANSPARENT = 14
UNUSED = 15
OUTLINE = 0
TRANSPARENT_COUNT = 201
BACKGROUND = 1
DELAY = 10
MIN_CODE_SIZE = 4
NAMES = ("calm", "grimace", "wide")

# The faces may differ only around the eyes (brows included) and around the
# mouth (the lip and chin just under it included).
EYE_ROWS = range(8, 12)
MOUTH_ROWS = range(13, 18)
EXPECTED_DIFFERENCES = {("calm", "grimace"): 28, ("grimace", "wide"): 21}


class DrawingError(Exception):
    pass


def read_palette(path):
    entries = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            word = text.split()[0]
            if len(word) != 6:
                raise DrawingError("%s:%d: expected RRGGBB" % (path, number))
            entries.append(bytes.fromhex(word))
    if len(entries) != 16:
        raise DrawingError("%s: %d entries, need 16" % (path, len(entries)))
    return entries


def read_grid(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    if len(lines) != HEIGHT:
        raise DrawingError("%s: %d lines, need %d" % (path, len(lines), HEIGHT))
    grid = []
    for r, line in enumerate(lines):
        if len(line) != WIDTH:
            raise DrawingError("%s:%d: %d characters, need %d"
                               % (path, r + 1, len(line), WIDTH))
        row = []
        for c, ch in enumerate(line):
            if ch == ".":
                row.append(TRANSPARENT)
            elif ch in "0123456789ABCDF":
                row.append(int(ch, 16))
            else:
                # "E" is refused too: transparency is always drawn as "."
                raise DrawingError("%s:%d:%d: %r is not a palette index"
                                   % (path, r + 1, c + 1, ch))
        grid.append(row)
    return grid


def check_grid(name, grid):
    flat = [v for row in grid for v in row]
    if UNUSED in flat:
        raise DrawingError("%s: index %d is reserved" % (name, UNUSED))
    count = flat.count(TRANSPARENT)
    if count != TRANSPARENT_COUNT:
        raise DrawingError("%s: %d transparent pixels, need %d"
                           % (name, count, TRANSPARENT_COUNT))

    # Flood the ground from the border; a transparent pixel it misses would
    # be a hole inside the head.
    seen = set()
    stack = [(r, c) for r in range(HEIGHT) for c in range(WIDTH)
             if (r in (0, HEIGHT - 1) or c in (0, WIDTH - 1))
             and grid[r][c] == TRANSPARENT]
    while stack:
        r, c = stack.pop()
        if (r, c) in seen:
            continue
        seen.add((r, c))
        for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
            if 0 <= rr < HEIGHT and 0 <= cc < WIDTH \
                    and grid[rr][cc] == TRANSPARENT:
                stack.append((rr, cc))
    if len(seen) != count:
        raise DrawingError("%s: %d transparent pixels inside the outline"
                           % (name, count - len(seen)))

    # Every visible pixel touching the ground or the edge must be outline.
    for r in range(HEIGHT):
        for c in range(WIDTH):
            if grid[r][c] in (TRANSPARENT, OUTLINE):
                continue
            for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
                if not (0 <= rr < HEIGHT and 0 <= cc < WIDTH) \
                        or grid[rr][cc] == TRANSPARENT:
                    raise DrawingError("%s: pixel (%d,%d) breaks the outline"
                                       % (name, r, c))


def check_differences(grids):
    allowed = set(EYE_ROWS) | set(MOUTH_ROWS)
    for (a, b), expected in EXPECTED_DIFFERENCES.items():
        cells = [(r, c) for r in range(HEIGHT) for c in range(WIDTH)
                 if grids[a][r][c] != grids[b][r][c]]
        if len(cells) != expected:
            raise DrawingError("%s vs %s: %d pixels differ, need %d"
                               % (a, b, len(cells), expected))
        stray = sorted({r for r, _ in cells} - allowed)
        if stray:
            raise DrawingError("%s vs %s: differences outside the eyes and "
                               "mouth, rows %s" % (a, b, stray))


def lzw_encode(pixels, min_code_size):
    """GIF-flavoured LZW: clear first, end-of-information last, code width
    growing from min_code_size + 1 up to 12 bits, packed LSB first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    prefix = pixels[0]
    for k in pixels[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        # The decoder reserves a slot for every code it reads and widens once
        # that slot no longer fits, one code behind the encoder's table.
        table[key] = next_code
        next_code += 1
        if next_code > (1 << width) and width < 12:
            width += 1
        if next_code == 4096:
            emit(clear, width)
            table, next_code, width = reset()
        prefix = k
    emit(prefix, width)
    if next_code < 4096:
        next_code += 1
        if next_code > (1 << width) and width < 12:
            width += 1
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(grid, palette):
    pixels = [v for row in grid for v in row]
    data = lzw_encode(pixels, MIN_CODE_SIZE)
    if len(data) > 255:
        raise DrawingError("coded image is %d bytes, more than one sub-block"
                           % len(data))
    out = bytearray(b"GIF89a")
    # Global colour table present, 8-bit colour resolution, unsorted,
    # 2^(3+1) = 16 entries.
    out += struct.pack("<HHBBB", WIDTH, HEIGHT, 0x80 | (7 << 4) | 3,
                       BACKGROUND, 0)
    out += b"".join(palette)
    # Graphic control: disposal 1 (leave in place), no user input,
    # transparency on.
    out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, (1 << 2) | 1, DELAY,
                       TRANSPARENT, 0)
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, WIDTH, HEIGHT, 0)
    out += bytes([MIN_CODE_SIZE, len(data)]) + data + b"\x00"
    out += b"\x3B"
    return bytes(out)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir,
                                                        "assets", "emblem")
    try:
        palette = read_palette(os.path.join(folder, "palette.txt"))
        grids = {}
        for name in NAMES:
            grids[name] = read_grid(os.path.join(folder, name + ".txt"))
            check_grid(name, grids[name])
        check_differences(grids)
        files = {name: gif_bytes(grids[name], palette) for name in NAMES}
    except (DrawingError, OSError) as e:
        print("make_emblem: %s" % e, file=sys.stderr)
        return 1
    for name in NAMES:
        path = os.path.join(folder, name + ".gif")
        with open(path, "wb") as f:
            f.write(files[name])
        print("%s: %d bytes" % (path, len(files[name])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
