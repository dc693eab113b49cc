#!/usr/bin/python3
"""Build the eye icon from its text drawings.

Reads palette.txt, eye-32.txt and eye-16.txt from the icon folder and writes
eye-32.png, eye-16.png, eye.svg and, when ImageMagick or rsvg-convert is at
hand, eye-128.png and the sizes Windows asks for besides 16 and 32 (20, 24,
40, 48, 64 and 256) from the SVG. eye.ico holds the 32x32 and 16x16 drawings
(16 colours each) first, then the rendered sizes: 32-bit pictures, the 256
one as PNG. Last it packs the PNG files into eye.icns for the macOS bundle.

Usage: make_icon.py [icon_dir]   (default: assets/icon beside this tool)
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

SIZES = (32, 16)  # order of the drawn images inside the .ico
# Rendered from the SVG: Explorer's views, the task bar and Alt+Tab at 100 % to 200 %.
RENDERED = (20, 24, 40, 48, 64, 256)


def read_palette(path):
    chars, colours = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            ch, rgb = line.split()[:2]
            if len(ch) != 1 or ch in chars:
                sys.exit(f"{path}: bad or repeated character {ch!r}")
            if len(rgb) != 7 or rgb[0] != "#":
                sys.exit(f"{path}: bad colour {rgb!r}")
            chars.append(ch)
            colours.append(tuple(int(rgb[i:i + 2], 16) for i in (1, 3, 5)))
    if len(chars) != 16 or chars[0] != ".":
        sys.exit(f"{path}: need 16 entries with '.' (transparent) first")
    return chars, colours


def read_grid(path, size, chars):
    with open(path, encoding="utf-8") as f:
        rows = [ln.rstrip("\n") for ln in f if ln.strip()]
    if len(rows) != size or any(len(r) != size for r in rows):
        sys.exit(f"{path}: expected {size} rows of {size} characters")
    index = {ch: i for i, ch in enumerate(chars)}
    grid = []
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in index:
                sys.exit(f"{path}:{y + 1}:{x + 1}: {ch!r} is not in the palette")
        grid.append([index[ch] for ch in row])
    return grid


def with_light_edge(grid, chars):
    """The drawing with a one-pixel light edge ('h') on the ground beside its dark outline ('D'),
    so that the eye stays seen on a dark task bar; on a light one the edge melts into it."""
    ground, outline, edge = chars.index("."), chars.index("D"), chars.index("h")
    size = len(grid)
    edged = [row[:] for row in grid]
    for y in range(size):
        for x in range(size):
            if grid[y][x] != ground:
                continue
            near = [grid[y + dy][x + dx] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                    if 0 <= x + dx < size and 0 <= y + dy < size]
            if outline in near:
                edged[y][x] = edge
    return edged


# --- PNG -------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, grid, colours):
    size = len(grid)
    raw = bytearray()
    for row in grid:
        raw.append(0)  # filter: none
        for i in row:
            r, g, b = colours[i]
            raw += bytes((r, g, b, 0 if i == 0 else 255))
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# --- ICO -------------------------------------------------------------------

def ico_image(grid, colours):
    """One 4-bit icon image: header, palette, colour bits, AND mask."""
    size = len(grid)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         (xor_stride + and_stride) * size, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    xor_bits = bytearray()
    and_bits = bytearray()
    for row in reversed(grid):  # bitmaps are stored bottom-up
        line = bytearray(xor_stride)
        for x, i in enumerate(row):
            line[x // 2] |= i << (4 if x % 2 == 0 else 0)
        xor_bits += line
        mask = bytearray(and_stride)
        for x, i in enumerate(row):
            if i == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_bits += mask
    return header + palette + bytes(xor_bits) + bytes(and_bits)


def read_png_rgba(path):
    """Pixels of an 8-bit RGBA or RGB PNG as rows of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        sys.exit(f"{path}: need an 8-bit RGB or RGBA PNG without interlacing")
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append([tuple(line[x:x + channels]) + ((255,) if channels == 3 else ())
                     for x in range(0, stride, channels)])
    return rows


def ico_image_32(rows):
    """One 32-bit icon image with alpha: header, colour bits, an all-clear AND mask."""
    size = len(rows)
    and_stride = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         (size * 4 + and_stride) * size, 0, 0, 0, 0)
    bits = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    return header + bits + bytes(and_stride * size)


def write_ico(path, grids, colours, rendered=()):
    """rendered: (size, PNG path) of the 32-bit images after the drawn ones."""
    entries = [(len(g), 16, 4, ico_image(g, colours)) for g in grids]
    for size, png in rendered:
        if size >= 256:
            with open(png, "rb") as f:
                entries.append((size, 0, 32, f.read()))
        else:
            entries.append((size, 0, 32, ico_image_32(read_png_rgba(png))))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, palette, bits, img in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, palette, 0, 1, bits, len(img), offset)
        offset += len(img)
    out += b"".join(img for _, _, _, img in entries)
    with open(path, "wb") as f:
        f.write(out)


# --- ICNS ------------------------------------------------------------------
# An icns file is the magic 'icns' and the file length, then entries of a
# four-letter type, the entry length (header included) and the data. These
# types hold a whole PNG file each.

ICNS_TYPES = {16: b"icp4", 32: b"icp5", 128: b"ic07"}


def write_icns(path, pngs):
    """pngs: (size, PNG file bytes) in the order they are stored."""
    body = b"".join(ICNS_TYPES[size] + struct.pack(">I", 8 + len(data)) + data
                    for size, data in pngs)
    with open(path, "wb") as f:
        f.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)


# --- SVG -------------------------------------------------------------------
# The same eye drawn with circles and arcs on the 32-pixel grid of eye-32.txt.
# Every part that reaches a lid is cut by that lid's circle with explicit arcs,
# every filled shape says stroke="none", and the outline is a filled lens
# rather than a stroke: ImageMagick's own SVG renderer ignores clip paths and
# gradients, strokes fills by default and closes an open arc when stroking it.
# The declared size is 256 because that renderer rasterizes at the declared
# size before any -resize; smaller would blur the 128 px picture.

EYE_Y = 17.0                  # height of both corners
WHITE = (1.2, 10.0, 26.0)     # corner inset, top and bottom of the white
OUTLINE = (0.0, 8.0, 27.0)    # the same for the outline around it
EDGE = (0.0, 7.2, 27.8)       # the light edge around the outline
EDGE_LASH = 2.75              # width of the light edge under each lash
SHADOW = 1.3                  # depth of the shade under the upper lid
IRIS = (16.0, 16.3, 7.8)      # centre and radius
PUPIL = (16.0, 16.5, 3.0)
LASHES = [  # (start, bend, end) of the left half, mirrored for the right
    ((13.5, 8.6), (13.3, 6.0), (12.5, 4.4)),
    ((8.5, 9.6), (8.4, 7.2), (7.4, 5.4)),
    ((6.0, 10.6), (4.8, 9.0), (3.4, 7.4)),
]


def lid_circle(inset, y, sagitta):
    """Circle through both corners, pulled in by inset, bowing to height y."""
    half = 16.0 - inset
    sag = EYE_Y - y
    r = (half * half + sag * sag) / (2 * abs(sag))
    return 16.0, y + math.copysign(r, sag), r


def f(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def circle_path(c):
    cx, cy, r = c
    return (f"M{f(cx - r)} {f(cy)}A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)}"
            f"A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)}Z")


def disc_meet(a, b):
    """Path of the overlap of discs a and b, each (cx, cy, r)."""
    (ax, ay, ar), (bx, by, br) = a, b
    d = math.hypot(bx - ax, by - ay)
    if d + ar <= br:
        return circle_path(a)
    if d + br <= ar:
        return circle_path(b)
    if d >= ar + br:
        raise ValueError("discs do not overlap")
    ux, uy = (bx - ax) / d, (by - ay) / d
    along = (d * d + ar * ar - br * br) / (2 * d)  # from a's centre to the chord
    h = math.sqrt(ar * ar - along * along)
    p1 = (ax + along * ux - h * uy, ay + along * uy + h * ux)
    p2 = (ax + along * ux + h * uy, ay + along * uy - h * ux)
    # Both arcs turn the same way; an arc is the long one when its centre
    # lies beyond the chord.
    large_a = 1 if along < 0 else 0
    large_b = 1 if d - along < 0 else 0
    return (f"M{f(p1[0])} {f(p1[1])}"
            f"A{f(ar)} {f(ar)} 0 {large_a} 0 {f(p2[0])} {f(p2[1])}"
            f"A{f(br)} {f(br)} 0 {large_b} 0 {f(p1[0])} {f(p1[1])}Z")


def make_svg(colour):
    def lens(inset, top, bottom):
        return lid_circle(inset, top, EYE_Y - top), lid_circle(inset, bottom, EYE_Y - bottom)

    up, down = lens(*WHITE)
    out_up, out_down = lens(*OUTLINE)
    lit = (up[0], up[1], up[2] - SHADOW)
    ix, iy, ir = IRIS
    px, py, pr = PUPIL
    shapes = []

    def fill(d, key):
        shapes.append(f'<path d="{d}" fill="{colour[key]}" stroke="none"/>')

    # The light edge first, under the lashes and the outline: a wider copy of each.
    for key, width in (("h", EDGE_LASH), ("D", 1.15)):
        for (x0, y0), (qx, qy), (x1, y1) in LASHES:
            for m in (lambda x: x, lambda x: 32.0 - x):
                d = f"M{f(m(x0))} {f(y0)}Q{f(m(qx))} {f(qy)} {f(m(x1))} {f(y1)}"
                shapes.append(f'<path d="{d}" fill="none" stroke="{colour[key]}" '
                              f'stroke-width="{f(width)}" stroke-linecap="round"/>')
        if key == "h":
            fill(disc_meet(*lens(*EDGE)), "h")
    fill(disc_meet(out_up, out_down), "D")
    fill(disc_meet(up, down), "w")
    fill(disc_meet(lit, down), "W")
    fill(disc_meet((ix, iy, ir), up), "N")
    fill(disc_meet((ix, iy, ir - 1.0), up), "B")
    fill(disc_meet((ix, iy + 1.0, ir - 2.0), up), "b")
    fill(circle_path((ix, iy + 2.9, ir - 3.8)), "l")
    fill(circle_path((ix + 3.7, iy + 4.7, 1.05)), "c")
    fill(circle_path((px, py, pr + 0.8)), "n")
    fill(circle_path((px, py, pr)), "K")
    fill(circle_path((px - 1.9, py - 0.8, 1.15)), "W")
    fill(circle_path((px + 1.5, py + 3.0, 0.55)), "W")
    body = "\n  ".join(shapes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">\n'
            f"  {body}\n</svg>\n")


def render_svg(svg, png, size):
    """Name of the renderer that drew the picture, or None."""
    if shutil.which("rsvg-convert"):
        cmd = ["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg]
    elif shutil.which("convert"):
        # 8-bit like the other pictures, and no time stamps so reruns match
        cmd = ["convert", "-background", "none", svg, "-resize", f"{size}x{size}",
               "-depth", "8", "-define", "png:exclude-chunks=date,time", png]
    else:
        return None
    if subprocess.run(cmd).returncode != 0 or not os.path.exists(png):
        return None
    return " ".join(cmd[:1])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icon_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "icon")
    chars, colours = read_palette(os.path.join(icon_dir, "palette.txt"))
    grids = [with_light_edge(read_grid(os.path.join(icon_dir, f"eye-{s}.txt"), s, chars), chars)
             for s in SIZES]

    for size, grid in zip(SIZES, grids):
        write_png(os.path.join(icon_dir, f"eye-{size}.png"), grid, colours)

    hexes = {ch: "#%02x%02x%02x" % c for ch, c in zip(chars, colours)}
    svg_path = os.path.join(icon_dir, "eye.svg")
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(make_svg(hexes))
    tool = render_svg(svg_path, os.path.join(icon_dir, "eye-128.png"), 128)
    print("eye-128.png:", f"rendered with {tool}" if tool else "not rendered (no SVG renderer)")
    rendered = []
    for size in RENDERED:
        png = os.path.join(icon_dir, f"eye-{size}.png")
        render_svg(svg_path, png, size)
        if os.path.exists(png):  # one of an earlier run serves when nothing renders
            rendered.append((size, png))
    write_ico(os.path.join(icon_dir, "eye.ico"), grids, colours, rendered)
    print("eye.ico: 32 and 16 px drawn,", ", ".join(f"{size} px" for size, _ in rendered), "rendered")

    pngs = []
    for size in sorted(ICNS_TYPES):
        png = os.path.join(icon_dir, f"eye-{size}.png")
        if os.path.exists(png):  # an eye-128.png of an earlier run serves when nothing renders
            with open(png, "rb") as fh:
                pngs.append((size, fh.read()))
    write_icns(os.path.join(icon_dir, "eye.icns"), pngs)
    print("eye.icns:", ", ".join(f"{size} px" for size, _ in pngs))


if __name__ == "__main__":
    main()
