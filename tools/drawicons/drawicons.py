#!/usr/bin/env python3
# Draws the small interface images in resources/images (our own drawings):
#     cd resources/images && python3 ../../tools/drawicons/drawicons.py
import zlib, struct, math

def png(path, w, h, pixel):
    ss = 4
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    px = x + (sx + 0.5) / ss
                    py = y + (sy + 0.5) / ss
                    r, g, b, a = pixel(px, py)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                rgb = [int(round(acc[i] / acc[3])) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [int(round(a * 255))])
        rows.append(bytes(row))
    raw = b''.join(rows)
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def rounded_box(px, py, x0, y0, x1, y1, r):
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r and x0 <= px <= x1 and y0 <= py <= y1

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def check(px, py, s):
    # a tick scaled to an s-by-s box
    pts = [(0.25 * s, 0.52 * s), (0.43 * s, 0.70 * s), (0.76 * s, 0.32 * s)]
    d = min(seg_dist(px, py, *pts[0], *pts[1]), seg_dist(px, py, *pts[1], *pts[2]))
    return d <= 0.085 * s

def box_icon(s, filled, fill, line):
    def pixel(px, py):
        outer = rounded_box(px, py, 1, 1, s - 1, s - 1, s * 0.18)
        inner = rounded_box(px, py, 2.6, 2.6, s - 2.6, s - 2.6, s * 0.12)
        if not outer:
            return (0, 0, 0, 0)
        if filled:
            if check(px, py, s):
                return (255, 255, 255, 1)
            return fill + (1,)
        if inner:
            return (255, 255, 255, 1)
        return line + (1,)
    return pixel

def triangle(s, pts, colour):
    def inside(px, py):
        (ax, ay), (bx, by), (cx, cy) = pts
        d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
        d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
        d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return lambda px, py: colour + (1,) if inside(px, py) else (0, 0, 0, 0)

blue = (0x22, 0x69, 0xF7)
grey = (0x8C, 0x8C, 0x8C)
green = (0x1E, 0xA0, 0x5A)
png('enable.png', 20, 20, box_icon(20, True, blue, blue))
png('unenable.png', 20, 20, box_icon(20, False, blue, grey))
png('checkbox.png', 20, 20, box_icon(20, True, green, green))
png('uncheckbox.png', 20, 20, box_icon(20, False, green, grey))
dark = (0x13, 0x51, 0x76)
png('arrow-right.png', 16, 16, triangle(16, [(5, 3), (12, 8), (5, 13)], dark))
png('arrow-bottom.png', 16, 16, triangle(16, [(3, 5), (13, 5), (8, 12)], dark))

def keyboard_hide(px, py):
    # a keyboard with a chevron below it, white on the keypad's dark keys
    white = (255, 255, 255, 1)
    x0, y0, x1, y1 = 3, 4, 29, 20
    if x0 <= px <= x1 and y0 <= py <= y1 and not (x0 + 1.5 <= px <= x1 - 1.5 and y0 + 1.5 <= py <= y1 - 1.5):
        return white
    for ky in (7, 11):
        for kx in range(6, 26, 4):
            if kx <= px <= kx + 2.2 and ky <= py <= ky + 2.2:
                return white
    if 10 <= px <= 22 and 15 <= py <= 17:
        return white
    if min(seg_dist(px, py, 11, 23, 16, 28), seg_dist(px, py, 16, 28, 21, 23)) <= 1.1:
        return white
    return (0, 0, 0, 0)
png('keyboard-hide.png', 32, 32, keyboard_hide)
