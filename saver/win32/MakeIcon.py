#!/usr/bin/env python3
"""Writes Vindelgang.ico: a small maze carved in palette colours, solved in white.

Run it again only to change the icon; the .ico is committed. No libraries needed.
"""
import colorsys
import random
import struct
import sys


def maze(cells, seed):
    """A spanning tree on cells x cells by depth-first carving; returns the passages."""
    rng = random.Random(seed)
    passages = set()
    order = {}
    stack = [(0, 0)]
    order[(0, 0)] = 0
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
    goal = (cells - 1, cells - 1)
    previous = {(0, 0): None}
    queue = [(0, 0)]
    while queue:
        cell = queue.pop(0)
        x, y = cell
        for nxt in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if nxt not in previous and frozenset((cell, nxt)) in passages:
                previous[nxt] = cell
                queue.append(nxt)
    path = []
    cell = goal
    while cell is not None:
        path.append(cell)
        cell = previous[cell]
    return path


def render(size, cell, wall, seed):
    pitch = cell + wall
    cells = (size - wall) // pitch
    offset = (size - (cells * pitch + wall)) // 2
    passages, order = maze(cells, seed)
    path = set(route(cells, passages))
    on_path = lambda a, b: a in path and b in path and frozenset((a, b)) in passages
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    frame = cells * pitch + wall
    for y in range(frame):
        for x in range(frame):
            pixels[offset + y][offset + x] = (20, 20, 28, 255)  # walls
    total = len(order)

    def colour(c):
        r, g, b = colorsys.hsv_to_rgb(order[c] / total * 0.85, 0.9, 1.0)
        return (int(r * 255), int(g * 255), int(b * 255), 255)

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


def main(path):
    images = [icon_image(render(16, 2, 1, 7)), icon_image(render(32, 3, 1, 7)),
              icon_image(render(48, 4, 1, 7))]
    sizes = [16, 32, 48]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(images)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Vindelgang.ico")
