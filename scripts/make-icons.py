#!/usr/bin/env python3
"""Writes the programs' icons: a small maze carved in palette colours and solved in white.

  saver/win32/Vindelgang.ico  the Windows saver's icon, 16, 32 and 48 pixels as bitmaps and
                              256 pixels PNG-compressed, as Windows takes its large sizes
  hack/x11/vindelgang.svg     the Linux programs' icon, as scalable rectangles

Run it again only to change the icons; both files are committed. No libraries needed.

  scripts/make-icons.py [--ico FILE] [--svg FILE]
"""
import argparse
import colorsys
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def maze(cells, seed):
    """A spanning tree on cells x cells by depth-first carving; returns passages and order."""
    rng = random.Random(seed)
    passages = set()
    order = {(0, 0): 0}
    stack = [(0, 0)]
    while stack:
        x, y = stack[-1]
        options = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                   if 0 <= x + dx < cells and 0 <= y + dy < cells and (x + dx, y + dy) not in order]
        if not options:
            stack.pop()
            continue
        nxt = rng.choice(options)
        order[nxt] = len(order)
        passages.add(frozenset(((x, y), nxt)))
        stack.append(nxt)
    return passages, order


def route(cells, passages):
    """The cells from the top-left to the bottom-right cell."""
    previous = {(0, 0): None}
    queue = [(0, 0)]
    while queue:
        x, y = cell = queue.pop(0)
        for nxt in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if nxt not in previous and frozenset((cell, nxt)) in passages:
                previous[nxt] = cell
                queue.append(nxt)
    path, cell = [], (cells - 1, cells - 1)
    while cell is not None:
        path.append(cell)
        cell = previous[cell]
    return set(path)


def palette_colour(order, c):
    """The colour in which cell c was carved: a hue that runs with the carving order."""
    r, g, b = colorsys.hsv_to_rgb(order[c] / len(order) * 0.85, 0.9, 1.0)
    return int(r * 255), int(g * 255), int(b * 255)


# The Windows icon: RGBA pixels, one image per size.

def render(size, cell, wall, seed):
    pitch = cell + wall
    cells = (size - wall) // pitch
    offset = (size - (cells * pitch + wall)) // 2
    passages, order = maze(cells, seed)
    path = route(cells, passages)
    on_path = lambda a, b: a in path and b in path and frozenset((a, b)) in passages
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    frame = cells * pitch + wall
    for y in range(frame):
        for x in range(frame):
            pixels[offset + y][offset + x] = (20, 20, 28, 255)  # walls

    def colour(c):
        return palette_colour(order, c) + (255,)

    def fill(x0, y0, w, h, rgba):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[offset + y][offset + x] = rgba

    white = (255, 255, 255, 255)
    for cx in range(cells):
        for cy in range(cells):
            c = (cx, cy)
            fill(wall + cx * pitch, wall + cy * pitch, cell, cell, white if c in path else colour(c))
            right, down = (cx + 1, cy), (cx, cy + 1)
            if frozenset((c, right)) in passages:
                fill(wall + cx * pitch + cell, wall + cy * pitch, wall, cell,
                     white if on_path(c, right) else colour(c))
            if frozenset((c, down)) in passages:
                fill(wall + cx * pitch, wall + cy * pitch + cell, cell, wall,
                     white if on_path(c, down) else colour(c))
    return pixels


def icon_image(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + rows + bytes(mask_row * size)


def png_image(pixels):
    """The pixels as a PNG file (8-bit RGBA, no filter), the form of an icon's large sizes."""
    size = len(pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for rgba in row for v in rgba) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico():
    sizes = [16, 32, 48, 256]
    images = [icon_image(render(16, 2, 1, 7)), icon_image(render(32, 3, 1, 7)),
              icon_image(render(48, 4, 1, 7)), png_image(render(256, 16, 4, 7))]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        # A width and height of 0 stand for 256.
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


# The Linux icon: one rectangle per cell and passage.

def svg(cells=11, cell=3, wall=1, seed=46):
    pitch = cell + wall
    size = cells * pitch + wall
    passages, order = maze(cells, seed)
    path = route(cells, passages)

    def colour(c):
        return "#%02x%02x%02x" % palette_colour(order, c)

    rects = [f'<rect width="{size}" height="{size}" rx="1" fill="#14141c"/>']
    for cx in range(cells):
        for cy in range(cells):
            c = (cx, cy)
            fill = "#ffffff" if c in path else colour(c)
            x, y = wall + cx * pitch, wall + cy * pitch
            w = cell + (wall if frozenset((c, (cx + 1, cy))) in passages else 0)
            h = cell + (wall if frozenset((c, (cx, cy + 1))) in passages else 0)
            # A passage takes the colour of the cell it leaves, or white on the route.
            on_route_right = c in path and (cx + 1, cy) in path
            on_route_down = c in path and (cx, cy + 1) in path
            if w > cell and not on_route_right and c in path:
                rects.append(f'<rect x="{x + cell}" y="{y}" width="{wall}" height="{cell}" '
                             f'fill="{colour(c)}"/>')
                w = cell
            if h > cell and not on_route_down and c in path:
                rects.append(f'<rect x="{x}" y="{y + cell}" width="{cell}" height="{wall}" '
                             f'fill="{colour(c)}"/>')
                h = cell
            if w > cell:
                rects.append(f'<rect x="{x + cell}" y="{y}" width="{wall}" height="{cell}" fill="{fill}"/>')
            if h > cell:
                rects.append(f'<rect x="{x}" y="{y + cell}" width="{cell}" height="{wall}" fill="{fill}"/>')
            rects.append(f'<rect x="{x}" y="{y}" width="{cell}" height="{cell}" fill="{fill}"/>')
    body = "\n  ".join(rects)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" '
            f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">\n  {body}\n</svg>\n')


def main():
    parser = argparse.ArgumentParser(description="Writes the programs' icons.")
    parser.add_argument("--ico", default=os.path.join(ROOT, "saver", "win32", "Vindelgang.ico"))
    parser.add_argument("--svg", default=os.path.join(ROOT, "hack", "x11", "vindelgang.svg"))
    args = parser.parse_args()
    with open(args.ico, "wb") as f:
        f.write(ico())
    with open(args.svg, "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
