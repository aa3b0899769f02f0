#!/usr/bin/env python3
"""Draws the program icon (a page of Basic code under a magnifier) at every size it ships in.

Standard library only: each shape is a signed distance in the unit square, its coverage of a
pixel gives the anti-aliasing, and the picture is written as RGBA PNG through zlib. The PNGs
are committed, so the build never runs this; run it again after changing the drawing:

    python3 data/icons/make_icons.py
"""

import math
import os
import struct
import zlib

SIZES = (32, 48, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))


def hex_colour(text, alpha=1.0):
    return (int(text[1:3], 16) / 255, int(text[3:5], 16) / 255, int(text[5:7], 16) / 255, alpha)


PAGE = hex_colour("#fbfaf5")
PAGE_EDGE = hex_colour("#44546a")
FOLD = hex_colour("#d5dbe3")
KEYWORD = hex_colour("#2f6fd0")
NAME = hex_colour("#5b6675")
COMMENT = hex_colour("#3c9a5f")
LITERAL = hex_colour("#d0782f")
LENS = hex_colour("#9fd4f0", 0.38)
GLINT = hex_colour("#ffffff", 0.75)
RIM = hex_colour("#263445")
HANDLE = hex_colour("#b5651d")
SHADOW = hex_colour("#000000", 0.18)


# Signed distances: negative inside, in units of the icon's width.

def rounded_box(x, y, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def beyond(x, y, ax, ay, bx, by):
    """Distance past the line a->b, positive on its left as seen on screen (y grows down)."""
    dx, dy = bx - ax, by - ay
    return ((x - ax) * dy - (y - ay) * dx) / math.hypot(dx, dy)


def capsule(x, y, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


class Drawing:
    """The icon as a list of (distance function, colour), painted in order."""

    def __init__(self, small):
        self.layers = []
        x0, y0, x1, y1 = 0.15, 0.07, 0.75, 0.91
        fold = 0.17
        edge = 0.045 if small else 0.028

        def page(x, y):
            corner = beyond(x, y, x1 - fold, y0, x1, y0 + fold)
            return max(rounded_box(x, y, x0, y0, x1, y1, 0.05), corner)

        self.add(lambda x, y: page(x - 0.02, y - 0.025), SHADOW)
        self.add(page, PAGE_EDGE)
        self.add(lambda x, y: page(x, y) + edge, PAGE)

        def fold_flap(x, y):
            return max(beyond(x, y, x1 - fold, y0, x1, y0 + fold),
                       x1 - fold - x, y - (y0 + fold))

        self.add(fold_flap, PAGE_EDGE)
        self.add(lambda x, y: fold_flap(x, y) + edge * 0.8, FOLD)

        # Code lines: a procedure with an indented body, a comment and a closing line.
        if small:
            width = 0.038
            lines = [
                (0.25, 0.27, 0.50, KEYWORD),
                (0.33, 0.43, 0.62, NAME),
                (0.33, 0.59, 0.50, LITERAL),
                (0.25, 0.75, 0.46, KEYWORD),
            ]
        else:
            width = 0.019
            lines = [
                (0.24, 0.22, 0.40, COMMENT), (0.43, 0.22, 0.54, COMMENT),
                (0.24, 0.32, 0.33, KEYWORD), (0.37, 0.32, 0.56, NAME),
                (0.31, 0.42, 0.40, KEYWORD), (0.44, 0.42, 0.64, NAME),
                (0.38, 0.52, 0.52, NAME), (0.56, 0.52, 0.66, LITERAL),
                (0.38, 0.62, 0.47, KEYWORD), (0.51, 0.62, 0.60, NAME),
                (0.31, 0.72, 0.42, KEYWORD),
                (0.24, 0.82, 0.33, KEYWORD), (0.37, 0.82, 0.45, KEYWORD),
            ]
        for sx, sy, ex, colour in lines:
            self.add(lambda x, y, sx=sx, sy=sy, ex=ex: capsule(x, y, sx, sy, ex, sy, width),
                     colour)

        # The magnifier over the lower right of the page.
        cx, cy, r = 0.62, 0.60, 0.20
        rim = 0.055 if small else 0.042
        grip = 0.065 if small else 0.055

        def handle(x, y, spread):
            # Cut off inside the lens, so the glass shows no handle through it.
            return max(capsule(x, y, cx + 0.7 * r, cy + 0.7 * r, 0.89, 0.87, grip + spread),
                       -circle(x, y, cx, cy, r))

        self.add(lambda x, y: handle(x - 0.015, y - 0.02, 0.005), SHADOW)
        self.add(lambda x, y: handle(x, y, 0.0), HANDLE)
        self.add(lambda x, y: circle(x, y, cx, cy, r), LENS)
        if not small:
            def glint(x, y):
                ring = abs(circle(x, y, cx, cy, r * 0.68)) - 0.016
                return max(ring, x - cx + 0.02, y - cy + 0.02)
            self.add(glint, GLINT)
        self.add(lambda x, y: abs(circle(x, y, cx, cy, r)) - rim / 2, RIM)

    def add(self, distance, colour):
        self.layers.append((distance, colour))

    def render(self, size):
        pixel = 1.0 / size
        rows = []
        for j in range(size):
            row = bytearray()
            y = (j + 0.5) * pixel
            for i in range(size):
                x = (i + 0.5) * pixel
                r = g = b = a = 0.0  # premultiplied
                for distance, (cr, cg, cb, ca) in self.layers:
                    cover = min(1.0, max(0.0, 0.5 - distance(x, y) / pixel)) * ca
                    if cover <= 0.0:
                        continue
                    r = cr * cover + r * (1 - cover)
                    g = cg * cover + g * (1 - cover)
                    b = cb * cover + b * (1 - cover)
                    a = cover + a * (1 - cover)
                if a > 0.0:
                    row += bytes((round(r / a * 255), round(g / a * 255), round(b / a * 255),
                                  round(a * 255)))
                else:
                    row += b"\0\0\0\0"
            rows.append(bytes(row))
        return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def main():
    for size in SIZES:
        drawing = Drawing(small=size <= 48)
        path = os.path.join(HERE, "hicolor", f"{size}x{size}", "apps", "vexilo.png")
        write_png(path, size, drawing.render(size))
        print(os.path.relpath(path))


if __name__ == "__main__":
    main()
