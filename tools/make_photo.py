#!/usr/bin/python3
"""Paints the About window's photo: an illustrated portrait of a friendly man.

Everything is drawn from signed distance functions, so edges come out
anti-aliased without supersampling. The picture is written as a PPM and
handed to ImageMagick for a plain baseline JPEG of about 20 KB; the JPEG's
headers are then read back and printed.

Usage: make_photo.py [output.jpg]   (default: assets/photo.jpg)
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

W, H = 300, 203
DEFAULT_OUT = Path(__file__).resolve().parent.parent / 'assets' / 'photo.jpg'
# size window in bytes: about 20 KB whichever kilobyte one means
SIZE_AIM, SIZE_MIN, SIZE_MAX = 20000, 18 * 1024, 22000


# ---------------------------------------------------------------- helpers

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def scale(c, k):
    return (c[0] * k, c[1] * k, c[2] * k)


def hexc(s):
    return (int(s[1:3], 16), int(s[3:5], 16), int(s[5:7], 16))


# ------------------------------------------------------ distance functions

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        k0 = math.hypot(u / rx, v / ry)
        k1 = math.hypot(u / (rx * rx), v / (ry * ry))
        if k1 == 0.0:
            return -min(rx, ry)
        # first-order distance estimate, good enough near the edge
        return k0 * (k0 - 1.0) / k1
    return f


def sd_round_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1, c2, c3 = y >= viy, y < vjy, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def bezier(p0, p1, p2, p3=None, n=28):
    """Points along a quadratic (or, with p3, cubic) Bezier curve."""
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        if p3 is None:
            x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
            y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
        else:
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        out.append((x, y))
    return out


def sd_stroke(pts, w0, w1=None, taper=False):
    """Distance to a polyline drawn with a half-width going from w0 to w1;
    with taper the stroke thins towards both ends like a brush mark."""
    w1 = w0 if w1 is None else w1
    segs = []
    total = 0.0
    for a, b in zip(pts, pts[1:]):
        ln = math.hypot(b[0] - a[0], b[1] - a[1])
        segs.append((a, b, ln, total))
        total += ln

    def f(x, y):
        best, best_s = 1e9, 0.0
        for (ax, ay), (bx, by), ln, start in segs:
            ex, ey = bx - ax, by - ay
            t = clamp(((x - ax) * ex + (y - ay) * ey) / (ln * ln)) if ln else 0.0
            d = math.hypot(x - ax - ex * t, y - ay - ey * t)
            if d < best:
                best, best_s = d, (start + t * ln) / total
        hw = w0 + (w1 - w0) * best_s
        if taper:
            hw *= 0.35 + 0.65 * math.sin(math.pi * best_s)
        return best - hw
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_smooth_union(a, b, k):
    def f(x, y):
        da, db = a(x, y), b(x, y)
        h = clamp(0.5 + 0.5 * (db - da) / k)
        return db * (1 - h) + da * h - k * h * (1 - h)
    return f


def sd_intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def sd_subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def sd_offset(a, r):
    return lambda x, y: a(x, y) - r


# ------------------------------------------------------------------ canvas

class Canvas:
    def __init__(self, w, h, background):
        self.w, self.h = w, h
        self.px = [list(background(x + 0.5, y + 0.5)) for y in range(h) for x in range(w)]

    def fill(self, sdf, color, box, alpha=1.0, soft=0.0):
        """Blend a shape in; soft widens the edge into a blur of that many pixels."""
        width = 1.0 + soft
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0 - width)), max(0, int(y0 - width))
        x1, y1 = min(self.w, int(x1 + width) + 1), min(self.h, int(y1 + width) + 1)
        col_fn = color if callable(color) else None
        alpha_fn = alpha if callable(alpha) else None
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                if d >= width * 0.5:
                    continue
                cov = 0.5 - d / width
                if soft:
                    cov = smoothstep(0.0, 1.0, cov)
                a = clamp(cov) * (alpha_fn(px, py) if alpha_fn else alpha)
                if a <= 0.0:
                    continue
                c = col_fn(px, py) if col_fn else color
                p = self.px[row + x]
                p[0] += (c[0] - p[0]) * a
                p[1] += (c[1] - p[1]) * a
                p[2] += (c[2] - p[2]) * a

    def finish(self, seed):
        """Vignette and a fine grain, so the flat paint reads as a print."""
        rnd = random.Random(seed)
        out = bytearray()
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[y * self.w + x]
                dx, dy = (x - self.w / 2) / (self.w / 2), (y - self.h / 2) / (self.h / 2)
                v = 1.0 - 0.13 * (dx * dx + dy * dy)
                g = rnd.gauss(0.0, 2.2)
                for c in p:
                    out.append(int(clamp(c * v + g + rnd.gauss(0.0, 0.8), 0, 255) + 0.5))
        return bytes(out)


# ---------------------------------------------------------------- the scene

SKIN = hexc('#eebf98')
SKIN_SHADE = hexc('#c98b68')
HAIR = hexc('#3a281e')
HAIR_LIGHT = hexc('#6d4a35')
SWEATER = hexc('#3d6e8c')
SWEATER_DARK = hexc('#264b63')
SHIRT = hexc('#eef2f5')
FRAME = hexc('#2b2b33')
LINE = hexc('#4a2c22')


def background(x, y):
    t = y / H
    wall = mix(hexc('#d6e3e6'), hexc('#9fb8c2'), t)
    # warm window light from the upper left
    glow = math.exp(-((x - 40) ** 2 + (y - 45) ** 2) / (2 * 85.0 ** 2))
    return mix(wall, hexc('#fff1d2'), 0.75 * glow)


def paint_room(cv, rnd):
    # window: a bright pane and a blurred frame, far behind the sitter
    cv.fill(sd_round_box(45, 60, 38, 52, 3), lambda x, y: mix(hexc('#fffdf4'), hexc('#cfe6f5'), y / 120),
            (5, 6, 85, 114), soft=3.0)
    bars = sd_union(sd_round_box(45, 60, 1.6, 52, 1), sd_round_box(45, 56, 38, 1.6, 1))
    cv.fill(bars, hexc('#e9dccb'), (5, 6, 85, 114), soft=2.0)
    cv.fill(sd_round_box(45, 115, 44, 3, 2), hexc('#d8c6ae'), (0, 110, 92, 120), soft=2.0)
    # a potted plant on the sill
    cv.fill(sd_round_box(30, 132, 10, 13, 3), hexc('#b86b47'), (18, 118, 42, 146), soft=1.5)
    for i in range(13):
        a = math.radians(-165 + i * 12.5 + rnd.uniform(-5, 5))
        ln = rnd.uniform(18, 27) * (0.75 + 0.25 * math.sin(math.radians(-165 + i * 12.5 + 90)) ** 2)
        lx, ly = 30 + math.cos(a) * ln / 2, 119 + math.sin(a) * ln / 2
        leaf = sd_ellipse(lx, ly, ln / 2, 3.6, a)
        cv.fill(leaf, mix(hexc('#3f7a45'), hexc('#8cbf6a'), rnd.random()),
                (lx - 16, ly - 16, lx + 16, ly + 16), soft=1.5)
    # bookshelf on the right, slightly out of focus
    wood = hexc('#8a6647')
    cv.fill(sd_round_box(268, 100, 46, 104, 2), hexc('#6f5038'), (220, 0, 300, 203), soft=2.0)
    shelves = (8, 62, 118, 174)
    for top, bottom in zip(shelves, shelves[1:] + (206,)):
        x = 226.0
        while x < 300:
            bw = rnd.uniform(5, 10)
            bh = rnd.uniform(0.7, 0.95) * (bottom - top - 6)
            col = rnd.choice(['#b5523b', '#d9a441', '#5b7fa6', '#7a9a5a', '#c9c1ae', '#8c4f6e', '#3f5f58'])
            book = sd_round_box(x + bw / 2, bottom - 3 - bh / 2, bw / 2 - 0.5, bh / 2, 1.0)
            cv.fill(book, lambda px, py, c=hexc(col), x0=x, w0=bw: scale(c, 0.85 + 0.25 * (px - x0) / w0),
                    (x - 1, top, x + bw + 1, bottom), soft=1.2)
            x += bw + rnd.uniform(0.3, 1.5)
        cv.fill(sd_round_box(268, bottom - 1, 46, 3, 1), wood, (220, bottom - 6, 300, bottom + 4), soft=1.5)


def paint_person(cv):
    cx = 150.0
    # --- shoulders and sweater
    torso = sd_offset(sd_polygon([(62, 215), (74, 170), (96, 155), (131, 145), (169, 145),
                                  (204, 155), (226, 170), (238, 215)]), 6)

    def sweater(x, y):
        light = 0.92 + 0.16 * clamp((cx - x) / 90 + 0.5) - 0.12 * clamp((y - 152) / 50)
        c = scale(SWEATER, light)
        # knit ribs: faint vertical stripes
        return scale(c, 1.0 + 0.035 * math.sin(x * 1.3))
    cv.fill(torso, sweater, (56, 137, 244, 203))
    # shoulder seams and the fold under the arms
    for pts in (bezier((98, 157), (92, 176), (90, 203)), bezier((202, 157), (208, 176), (210, 203))):
        cv.fill(sd_stroke(pts, 1.2), SWEATER_DARK, (80, 152, 220, 203), alpha=0.5, soft=2.0)
    # shirt in the V of the neckline, and the V's rib
    vneck = sd_polygon([(129, 144), (171, 144), (150, 182)])
    cv.fill(vneck, lambda x, y: mix(SHIRT, hexc('#c8d3dc'), clamp((y - 144) / 40)), (125, 140, 175, 184))
    rib = sd_subtract(sd_offset(vneck, 3.5), vneck)
    cv.fill(sd_intersect(rib, torso), scale(SWEATER, 1.12), (120, 137, 180, 188))
    cv.fill(sd_stroke([(126, 143), (150, 186), (174, 143)], 0.6), SWEATER_DARK, (120, 137, 180, 188), alpha=0.6)

    # --- neck, shaded under the jaw
    neck = sd_round_box(cx, 140, 19, 24, 8)
    neck_in_v = sd_intersect(neck, sd_union(vneck, sd_round_box(cx, 132, 30, 14, 2)))

    def neck_col(x, y):
        c = mix(SKIN_SHADE, SKIN, smoothstep(126, 152, y) * 0.75)
        return scale(c, 1.0 - 0.1 * clamp((x - cx) / 19))
    cv.fill(neck_in_v, neck_col, (128, 114, 172, 182))
    # shirt collar points over the neck
    for side in (-1, 1):
        collar = sd_offset(sd_polygon([(cx + side * 21, 141), (cx + side * 3, 159), (cx + side * 16, 163)]), 1.0)
        cv.fill(collar, lambda x, y: scale(SHIRT, 1.0 - 0.08 * clamp((y - 142) / 20)), (124, 137, 176, 167))
        cv.fill(sd_stroke([(cx + side * 21, 141), (cx + side * 3, 159)], 0.5), hexc('#9aa6b0'),
                (124, 137, 176, 167), alpha=0.7)

    # --- ears
    for side in (-1, 1):
        ex = cx + side * 37
        cv.fill(sd_ellipse(ex, 90, 7.5, 12.5), lambda x, y: mix(SKIN, SKIN_SHADE, 0.35), (ex - 9, 76, ex + 9, 104))
        cv.fill(sd_ellipse(ex + side * 1.0, 90, 3.6, 7.5), SKIN_SHADE, (ex - 6, 80, ex + 6, 100), alpha=0.55, soft=1.5)

    # --- face: a rounded skull joined smoothly to a jaw
    face = sd_smooth_union(sd_ellipse(cx, 80, 36, 44), sd_ellipse(cx, 106, 27, 25), 12.0)

    def skin(x, y):
        d = face(x, y)
        rim = 1.0 - smoothstep(-16.0, 0.0, d)          # 1 inside, 0 at the outline
        side = clamp((x - cx) / 38)                     # light comes from the left
        k = 0.80 + 0.20 * rim - 0.10 * side + 0.05 * clamp((cx - x) / 38)
        c = mix(SKIN_SHADE, SKIN, clamp(k))
        # a soft highlight on the forehead and the left cheekbone
        hl = math.exp(-((x - 138) ** 2 + (y - 60) ** 2) / 260.0) + 0.6 * math.exp(-((x - 128) ** 2 + (y - 95) ** 2) / 120.0)
        return mix(c, hexc('#fbe2c8'), 0.35 * hl)
    cv.fill(face, skin, (108, 30, 192, 134))
    # shadow of the jaw onto the neck, drawn after so it sits on the skin below the chin
    cv.fill(sd_intersect(sd_ellipse(cx, 134, 24, 8), neck), SKIN_SHADE, (123, 122, 177, 146), alpha=0.55, soft=4.0)

    # stubble: a faint grey-brown veil over jaw and upper lip
    beard = sd_intersect(face, sd_subtract(sd_ellipse(cx, 112, 34, 26), sd_ellipse(cx, 98, 20, 9)))
    cv.fill(beard, hexc('#6b5448'), (112, 84, 188, 134), alpha=0.15, soft=7.0)

    # cheeks
    for bx in (127, 173):
        cv.fill(sd_circle(bx, 101, 8), hexc('#e48f7f'), (bx - 14, 87, bx + 14, 115), alpha=0.22, soft=8.0)

    # --- hair: short, with a little volume on top and a side part
    skull = sd_smooth_union(sd_ellipse(cx, 64, 41, 37), sd_ellipse(140, 40, 30, 14, -0.15), 8.0)
    hairline = sd_smooth_union(sd_ellipse(cx + 2, 98, 33, 46), sd_ellipse(cx, 120, 46, 30), 6.0)
    # the sides stay short: trimmed above the ears
    hair = sd_intersect(sd_subtract(skull, hairline), sd_ellipse(cx, 50, 48, 36))
    # soft shadow of the fringe on the forehead first
    cv.fill(sd_intersect(sd_offset(hair, 3), face), SKIN_SHADE, (105, 25, 195, 90), alpha=0.45, soft=5.0)

    def hair_col(x, y):
        hl = math.exp(-((x - 135) ** 2 / 300.0 + (y - 36) ** 2 / 60.0))
        return mix(HAIR, HAIR_LIGHT, 0.8 * hl + 0.12 * math.sin(x * 0.9 + y * 0.35))
    cv.fill(hair, hair_col, (105, 20, 195, 95))
    for i in range(7):
        x0 = 118 + i * 9
        strand = bezier((x0, 52 + abs(i - 3)), (x0 + 4, 36), (x0 + 14, 30))
        cv.fill(sd_intersect(sd_stroke(strand, 0.7, taper=True), sd_offset(hair, 1.5)), HAIR_LIGHT,
                (x0 - 2, 26, x0 + 18, 60), alpha=0.55)
    # sideburns
    for side in (-1, 1):
        sb = sd_intersect(sd_round_box(cx + side * 34, 82, 2.6, 10, 2), sd_offset(face, 1))
        cv.fill(sb, HAIR, (cx + side * 34 - 6, 68, cx + side * 34 + 6, 96), alpha=0.7, soft=1.2)

    # --- eyebrows, tapered
    for side in (-1, 1):
        pts = bezier((cx + side * 7, 70), (cx + side * 15, 64), (cx + side * 27, 68))
        cv.fill(sd_stroke(pts, 1.9, 1.2), hexc('#3b281f'), (cx - 32, 58, cx + 32, 76))

    # --- eyes: smiling, slightly narrowed
    for side in (-1, 1):
        ex, ey = cx + side * 16, 82.5
        white = sd_intersect(sd_ellipse(ex, ey, 6.6, 4.2), sd_ellipse(ex, ey - 2.2, 7.5, 5.2))
        cv.fill(white, hexc('#f7f1ec'), (ex - 8, ey - 6, ex + 8, ey + 6))
        iris = sd_intersect(sd_circle(ex + 0.4, ey - 0.3, 3.4), white)
        cv.fill(iris, lambda x, y, ex=ex, ey=ey: mix(hexc('#5a7b4f'), hexc('#2f4a2c'), clamp(math.hypot(x - ex, y - ey) / 3.4)),
                (ex - 5, ey - 5, ex + 5, ey + 5))
        cv.fill(sd_intersect(sd_circle(ex + 0.4, ey - 0.3, 1.6), white), hexc('#151515'), (ex - 3, ey - 3, ex + 3, ey + 3))
        cv.fill(sd_circle(ex - 0.7, ey - 1.4, 0.9), hexc('#ffffff'), (ex - 3, ey - 3, ex + 2, ey + 1), alpha=0.9)
        lid = bezier((ex - 7, ey + 0.5), (ex, ey - 6.8), (ex + 7, ey + 0.3))
        cv.fill(sd_stroke(lid, 0.9, 0.6), LINE, (ex - 9, ey - 7, ex + 9, ey + 3))
        lower = bezier((ex - 6, ey + 2.3), (ex, ey + 5.2), (ex + 6, ey + 2.3))
        cv.fill(sd_stroke(lower, 0.5, taper=True), SKIN_SHADE, (ex - 8, ey, ex + 8, ey + 7), alpha=0.8)
        # laugh lines at the outer corner
        for k in (-1, 1):
            crease = bezier((ex + side * 8.5, ey + k * 1.0), (ex + side * 11, ey + k * 2.0), (ex + side * 12.5, ey + k * 3.6))
            cv.fill(sd_stroke(crease, 0.45, taper=True), SKIN_SHADE, (ex - 14, ey - 6, ex + 14, ey + 8), alpha=0.55)

    # --- nose
    cv.fill(sd_stroke(bezier((cx + 3, 80), (cx + 6, 92), (cx + 6, 100)), 1.6, taper=True), SKIN_SHADE,
            (cx - 2, 76, cx + 12, 104), alpha=0.35, soft=2.5)
    cv.fill(sd_stroke(bezier((cx - 7, 102), (cx, 107.5), (cx + 7, 102)), 1.0, taper=True), SKIN_SHADE,
            (cx - 10, 98, cx + 10, 110), alpha=0.7, soft=1.0)
    for side in (-1, 1):
        cv.fill(sd_ellipse(cx + side * 3.6, 103.6, 1.8, 1.0, side * 0.3), hexc('#8b5543'),
                (cx - 7, 100, cx + 7, 107), alpha=0.55, soft=0.6)
    cv.fill(sd_circle(cx - 1.5, 99, 2.2), hexc('#fbe2c8'), (cx - 6, 94, cx + 3, 103), alpha=0.45, soft=2.0)

    # --- smile lines beside the mouth
    for side in (-1, 1):
        fold = bezier((cx + side * 10, 103), (cx + side * 16, 109), (cx + side * 16, 117))
        cv.fill(sd_stroke(fold, 0.8, taper=True), SKIN_SHADE, (cx - 20, 100, cx + 20, 120), alpha=0.45, soft=1.2)

    # --- an open, friendly smile
    upper = bezier((cx - 12.5, 112.5), (cx, 115.5), (cx + 12.5, 112.5), n=16)
    lower = bezier((cx + 12.5, 112.5), (cx, 126), (cx - 12.5, 112.5), n=16)
    mouth = sd_polygon(upper + lower[1:-1])
    cv.fill(mouth, hexc('#6e2e2a'), (cx - 14, 110, cx + 14, 127))
    teeth = sd_intersect(mouth, sd_offset(sd_stroke(upper, 0.0), 3.2))
    cv.fill(teeth, lambda x, y: mix(hexc('#fbf8f2'), hexc('#ddd5cc'), clamp(abs(x - cx) / 12)), (cx - 13, 110, cx + 13, 119))
    cv.fill(sd_intersect(mouth, sd_ellipse(cx, 120, 7, 3)), hexc('#b65a55'), (cx - 9, 115, cx + 9, 124))
    cv.fill(sd_ellipse(cx, 121.6, 8, 2.0), hexc('#d08a7a'), (cx - 10, 118, cx + 10, 125), alpha=0.35, soft=1.5)
    cv.fill(sd_stroke(upper, 0.8), hexc('#5a2a26'), (cx - 15, 109, cx + 15, 119), alpha=0.8)
    cv.fill(sd_stroke(bezier((cx + 13.5, 113.5), (cx, 127.5), (cx - 13.5, 113.5)), 1.2, taper=True), hexc('#d59a83'),
            (cx - 16, 112, cx + 16, 130), alpha=0.3, soft=1.5)
    for side in (-1, 1):
        cv.fill(sd_circle(cx + side * 13.5, 112.3, 1.0), SKIN_SHADE, (cx - 16, 109, cx + 16, 116), alpha=0.8, soft=0.8)
    cv.fill(sd_ellipse(cx, 131, 6, 2), SKIN_SHADE, (cx - 8, 128, cx + 8, 134), alpha=0.35, soft=2.0)

    # --- glasses: thin dark rims, a faint reflection on the lenses
    for side in (-1, 1):
        lx = cx + side * 16.5
        lens = sd_round_box(lx, 83, 12, 9, 5.5)
        cv.fill(lens, lambda x, y: (255, 255, 255), (lx - 14, 72, lx + 14, 94),
                alpha=lambda x, y: 0.10 * smoothstep(-4, 4, (y - 74) - (x - 120) * 0.6) * (1 - smoothstep(4, 12, (y - 74) - (x - 120) * 0.6)))
        cv.fill(sd_subtract(sd_offset(lens, 0.7), sd_offset(lens, -0.7)), FRAME, (lx - 15, 71, lx + 15, 95))
        cv.fill(sd_stroke([(lx + side * 11.7, 80.5), (cx + side * 36.5, 80)], 0.7), FRAME, (lx - 26, 76, lx + 26, 85))
    cv.fill(sd_stroke(bezier((cx - 4.7, 81), (cx, 77.5), (cx + 4.7, 81)), 0.7), FRAME, (cx - 6, 75, cx + 6, 83))
    # the rims cast a soft shadow on the cheeks
    for side in (-1, 1):
        lx = cx + side * 16.5
        cv.fill(sd_stroke(bezier((lx - 10, 94), (lx, 96.5), (lx + 10, 94)), 0.8), SKIN_SHADE,
                (lx - 13, 90, lx + 13, 100), alpha=0.3, soft=2.5)


def render():
    rnd = random.Random(1987)
    cv = Canvas(W, H, background)
    paint_room(cv, rnd)
    # soft shadow of the sitter on the wall behind
    cv.fill(sd_union(sd_ellipse(160, 82, 44, 54), sd_polygon([(72, 215), (86, 168), (140, 142), (214, 160), (250, 215)])),
            hexc('#6f8791'), (60, 20, 260, 203), alpha=0.25, soft=14.0)
    paint_person(cv)
    return cv.finish(seed=7)


# ------------------------------------------------------------- JPEG output

def encode(ppm, out, quality):
    subprocess.run(['convert', str(ppm), '-strip', '-interlace', 'none', '-sampling-factor', '2x2',
                    '-type', 'TrueColor', '-quality', str(quality),
                    '-define', 'jpeg:dct-method=float', '-define', 'jpeg:optimize-coding=true',
                    str(out)], check=True)
    return out.stat().st_size


def jpeg_headers(data):
    """Walks the markers up to the scan; returns JFIF version and SOF0 fields."""
    if data[:2] != b'\xff\xd8':
        raise ValueError('no SOI')
    pos, info, markers = 2, {}, []
    while pos < len(data):
        if data[pos] != 0xFF:
            raise ValueError('marker expected at %d' % pos)
        marker = data[pos + 1]
        length = struct.unpack('>H', data[pos + 2:pos + 4])[0]
        seg = data[pos + 4:pos + 2 + length]
        markers.append('%02X' % marker)
        if marker == 0xE0 and seg[:5] == b'JFIF\0':
            info['jfif'] = '%d.%02d' % (seg[5], seg[6])
        elif marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xC9, 0xCA):
            p, h, w, n = struct.unpack('>BHHB', seg[:6])
            comps = [(seg[6 + 3 * i], seg[7 + 3 * i] >> 4, seg[7 + 3 * i] & 15, seg[8 + 3 * i]) for i in range(n)]
            info['sof'] = dict(marker='FF%02X' % marker, length=length, precision=p, height=h, width=w,
                               components=comps)
        elif marker == 0xDA:
            break
        pos += 2 + length
    info['markers'] = markers
    return info


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else DEFAULT_OUT
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        ppm = Path(tmp) / 'photo.ppm'
        ppm.write_bytes(b'P6\n%d %d\n255\n' % (W, H) + render())
        # the quality whose file lands nearest the aimed size wins
        trial = Path(tmp) / 'trial.jpg'
        sizes = {q: encode(ppm, trial, q) for q in range(50, 101)}
        fits = [q for q, s in sizes.items() if SIZE_MIN <= s <= SIZE_MAX]
        if not fits:
            sys.exit('no quality gives %d..%d bytes: %s' % (SIZE_MIN, SIZE_MAX, sizes))
        quality = min(fits, key=lambda q: abs(sizes[q] - SIZE_AIM))
        size = encode(ppm, out, quality)
    info = jpeg_headers(out.read_bytes())
    sof = info.get('sof', {})
    print('%s: %d bytes, quality %d' % (out, size, quality))
    print('  markers before scan: %s' % ' '.join(info['markers']))
    print('  JFIF version: %s' % info.get('jfif'))
    print('  SOF: %s' % sof)
    problems = []
    if info.get('jfif') != '1.01':
        problems.append('JFIF version is %s' % info.get('jfif'))
    if sof.get('marker') != 'FFC0':
        problems.append('not baseline (%s)' % sof.get('marker'))
    if (sof.get('width'), sof.get('height'), len(sof.get('components', []))) != (W, H, 3):
        problems.append('unexpected frame %s' % sof)
    for p in problems:
        print('FAIL: ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
