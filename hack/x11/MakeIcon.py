#!/usr/bin/env python3
"""Writes vindelgang.svg, the icon of the Linux programs: a small maze carved in palette
colours and solved in white, the same picture as the Windows icon, as scalable rectangles.

Run it again only to change the icon; the .svg is committed. No libraries needed.
"""
import colorsys
import random
import sys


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


def svg(cells=11, cell=3, wall=1, seed=46):
    pitch = cell + wall
    size = cells * pitch + wall
    passages, order = maze(cells, seed)
    path = route(cells, passages)
    total = len(order)

    def colour(c):
        r, g, b = colorsys.hsv_to_rgb(order[c] / total * 0.85, 0.9, 1.0)
        return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))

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


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "vindelgang.svg", "w") as f:
        f.write(svg())
