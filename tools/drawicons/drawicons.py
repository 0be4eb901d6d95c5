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

# --- Editor page -----------------------------------------------------------
# Left-bar buttons N.png with N_2 (disabled), N_3 (hover) and N_4 (pressed):
# a white symbol in the upper part of a rounded key, the label goes below it.
# Tool buttons of the right-hand panel: one picture each.

def disc(px, py, cx, cy, r):
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

def ring(px, py, cx, cy, r, w):
    d = math.hypot(px - cx, py - cy)
    return abs(d - r) <= w / 2

def arc(px, py, cx, cy, r, w, a0, a1):
    # stroke of the circle between angles a0..a1 (degrees, counter-clockwise, y up)
    if not ring(px, py, cx, cy, r, w):
        return False
    a = math.degrees(math.atan2(cy - py, px - cx)) % 360
    a0 %= 360; a1 %= 360
    return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)

def line(px, py, ax, ay, bx, by, w):
    return seg_dist(px, py, ax, ay, bx, by) <= w / 2

def box(px, py, x0, y0, x1, y1):
    return x0 <= px <= x1 and y0 <= py <= y1

def frame(px, py, x0, y0, x1, y1, w):
    return box(px, py, x0, y0, x1, y1) and not box(px, py, x0 + w, y0 + w, x1 - w, y1 - w)

def poly(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]; xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside

def arrow_head(px, py, tip, back, half):
    # a triangle pointing from back to tip
    (tx, ty), (bx, by) = tip, back
    dx, dy = tx - bx, ty - by
    n = math.hypot(dx, dy); nx, ny = -dy / n * half, dx / n * half
    return poly(px, py, [(tx, ty), (bx + nx, by + ny), (bx - nx, by - ny)])

# Symbols drawn in a 40 x 40 box (x, y from the top left), scaled to the key.
def sym_new(x, y):
    page = poly(x, y, [(10, 4), (25, 4), (31, 10), (31, 36), (10, 36)])
    inner = poly(x, y, [(12.5, 6.5), (23.5, 6.5), (28.5, 11.5), (28.5, 33.5), (12.5, 33.5)])
    fold = poly(x, y, [(23, 4), (31, 12), (23, 12)])
    return (page and not inner) or fold or line(x, y, 15, 20, 25, 20, 2) or line(x, y, 15, 26, 25, 26, 2)

def sym_open(x, y):
    back = poly(x, y, [(5, 9), (15, 9), (18, 12), (33, 12), (33, 18), (5, 18)])
    front = poly(x, y, [(5, 34), (9, 18), (37, 18), (33, 34)])
    return back or front

def floppy(x, y):
    body = poly(x, y, [(6, 5), (29, 5), (35, 11), (35, 35), (6, 35)])
    label = box(x, y, 12, 5, 26, 14)
    slot = box(x, y, 21, 7, 24, 12)
    plate = box(x, y, 11, 21, 30, 32)
    return body and (not label or slot) and not plate or box(x, y, 13, 24, 28, 25.5) or box(x, y, 13, 28, 28, 29.5)

def sym_save(x, y):
    return floppy(x, y)

def sym_asSave(x, y):
    pen = line(x, y, 23, 33, 37, 19, 4.5)
    return (floppy(x, y) and seg_dist(x, y, 23, 33, 37, 19) > 4.5) or pen

def sym_fileManage(x, y):
    drawer1 = frame(x, y, 7, 5, 33, 19, 2.5) or line(x, y, 16, 12, 24, 12, 2.5)
    drawer2 = frame(x, y, 7, 21, 33, 35, 2.5) or line(x, y, 16, 28, 24, 28, 2.5)
    return drawer1 or drawer2

def sym_text(x, y):
    return box(x, y, 7, 5, 33, 10) or box(x, y, 17.5, 5, 22.5, 35) or box(x, y, 13, 31, 27, 35)

def sym_QRCode(x, y):
    def finder(x0, y0):
        return frame(x, y, x0, y0, x0 + 12, y0 + 12, 2.5) or box(x, y, x0 + 4, y0 + 4, x0 + 8, y0 + 8)
    cells = [(23, 23), (29, 23), (26, 29), (32, 32), (23, 33), (33, 27), (19, 19), (23, 6), (6, 23)]
    return finder(4, 4) or finder(24, 4) or finder(4, 24) or any(box(x, y, cx, cy, cx + 4, cy + 4) for cx, cy in cells)

def sym_barcode(x, y):
    bars = [(4, 2), (8, 1), (11, 3), (16, 1), (19, 2), (23, 1), (26, 3), (31, 1), (34, 2)]
    return 6 <= y <= 34 and any(b <= x <= b + w for b, w in bars)

def sym_geometric(x, y):
    return (ring(x, y, 13, 13, 8, 2.5) or frame(x, y, 22, 5, 35, 18, 2.5)
            or (poly(x, y, [(20, 22), (33, 36), (7, 36)]) and not poly(x, y, [(20, 26.5), (28.5, 34), (11.5, 34)])))

def sym_Picture(x, y):
    border = frame(x, y, 4, 6, 36, 34, 2.5)
    hills = poly(x, y, [(6, 32), (15, 19), (21, 26), (26, 21), (34, 32)])
    return border or hills or disc(x, y, 27, 13, 3.5)

def sym_fill(x, y):
    inside = box(x, y, 7, 7, 33, 33)
    hatch = inside and ((x + y) % 7) < 2.2
    return frame(x, y, 5, 5, 35, 35, 2.5) or hatch

def sym_delete(x, y):
    lid = box(x, y, 6, 8, 34, 11) or box(x, y, 15, 4, 25, 8)
    can = poly(x, y, [(9, 13), (31, 13), (28.5, 36), (11.5, 36)])
    slots = any(box(x, y, sx, 17, sx + 2, 32) for sx in (14, 19, 24))
    return lid or (can and not slots)

def sym_undo(x, y):
    return arc(x, y, 21, 22, 11, 3.5, -90, 120) or arrow_head(x, y, (6, 13), (16, 13), 7) and not disc(x, y, 21, 22, 9)

def sym_redo(x, y):
    return sym_undo(40 - x, y)

# The left column's keys: the symbol stands in the top band of KEY_BAND rows,
# which the buttons draw unstretched (the border-image's top slice); the
# label goes below it, in the rows that stretch with the button.
KEY_BAND = 26

def key_icon(w, h, symbol, bg, fg):
    top = 3
    size = KEY_BAND - 4
    left = (w - size) / 2
    def pixel(px, py):
        if not rounded_box(px, py, 0.5, 0.5, w - 0.5, h - 0.5, 6):
            return (0, 0, 0, 0)
        sx = (px - left) / size * 40
        sy = (py - top) / size * 40
        if 0 <= sx <= 40 and 0 <= sy <= 40 and symbol(sx, sy):
            return fg + (1,)
        shade = 1.0 + 0.18 * (1 - py / h)
        return tuple(min(255, int(c * shade)) for c in bg) + (1,)
    return pixel

keys = {'new': sym_new, 'open': sym_open, 'save': sym_save, 'asSave': sym_asSave,
        'fileManage': sym_fileManage, 'text': sym_text, 'QRCode': sym_QRCode, 'barcode': sym_barcode,
        'geometric': sym_geometric, 'Picture': sym_Picture, 'fill': sym_fill, 'delete': sym_delete,
        'undo': sym_undo, 'redo': sym_redo}
white = (255, 255, 255)
states = {'': ((0x13, 0x51, 0x76), white), '_2': ((0x4A, 0x4A, 0x4A), (0x9A, 0x9A, 0x9A)),
          '_3': ((0x00, 0xA0, 0xE9), white), '_4': ((0x0A, 0x30, 0x48), (0xD0, 0xE4, 0xF0))}
for name, symbol in keys.items():
    for suffix, (bg, fg) in states.items():
        png(name + suffix + '.png', 72, 64, key_icon(72, 64, symbol, bg, fg))

# Tool buttons: a lighter key; those with a label keep room for it below.
def sym_up(x, y):
    return arrow_head(x, y, (20, 6), (20, 22), 13) or box(x, y, 15, 20, 25, 34)

def sym_down(x, y):
    return sym_up(x, 40 - y)

def sym_left(x, y):
    return sym_up(y, x)

def sym_right(x, y):
    return sym_up(y, 40 - x)

def sym_origin(x, y):
    return ring(x, y, 20, 20, 11, 3) or line(x, y, 20, 3, 20, 37, 2.5) or line(x, y, 3, 20, 37, 20, 2.5) or disc(x, y, 20, 20, 3.5)

def sym_rotateleft(x, y):
    return arc(x, y, 20, 21, 12, 3.5, -150, 150) and not (x < 20 and y > 21 and x > 8) or arrow_head(x, y, (6, 25), (10, 13), 6.5)

def sym_rotateright(x, y):
    return sym_rotateleft(40 - x, y)

def sym_mirror(x, y):
    axis = 19 <= x <= 21 and int(y / 4) % 2 == 0
    return axis or poly(x, y, [(16, 8), (16, 32), (4, 32)]) or (poly(x, y, [(24, 8), (24, 32), (36, 32)]) and not poly(x, y, [(26.5, 15), (26.5, 29.5), (32, 29.5)]))

def sym_rounding(x, y):
    dots = [(8, 27), (12, 18), (20, 14), (28, 18), (32, 27)]
    return arc(x, y, 20, 34, 16, 2.5, 10, 170) or any(box(x, y, cx - 3, cy - 3, cx + 3, cy + 3) for cx, cy in dots) and not ring(x, y, 20, 34, 16, 3)

def sym_copy(x, y):
    back = frame(x, y, 5, 5, 25, 25, 2.5)
    front = frame(x, y, 14, 14, 35, 35, 2.5)
    return front or (back and not box(x, y, 14, 14, 35, 35))

def sym_matrix(x, y):
    return any(frame(x, y, cx, cy, cx + 9, cy + 9, 2) for cx in (4, 15.5, 27) for cy in (4, 15.5, 27))

def magnifier(x, y):
    return ring(x, y, 17, 17, 11, 3) or line(x, y, 25, 25, 35, 35, 5)

def sym_zoomin(x, y):
    return magnifier(x, y) or line(x, y, 12, 17, 22, 17, 3) or line(x, y, 17, 12, 17, 22, 3)

def sym_zoomout(x, y):
    return magnifier(x, y) or line(x, y, 12, 17, 22, 17, 3)

def sym_displayto(x, y):
    corners = [((4, 4), (1, 1)), ((36, 4), (-1, 1)), ((4, 36), (1, -1)), ((36, 36), (-1, -1))]
    br = any(line(x, y, cx, cy, cx + 10 * dx, cy, 3) or line(x, y, cx, cy, cx, cy + 10 * dy, 3) for (cx, cy), (dx, dy) in corners)
    return br or frame(x, y, 13, 13, 27, 27, 2.5)

def tool_icon(w, h, symbol, labelled):
    size = h - 22 if labelled else h - 14
    top = 3 if labelled else 7
    left = (w - size) / 2
    bg = (0x1E, 0x6A, 0x96)
    def pixel(px, py):
        if not rounded_box(px, py, 0.5, 0.5, w - 0.5, h - 0.5, 6):
            return (0, 0, 0, 0)
        sx = (px - left) / size * 40
        sy = (py - top) / size * 40
        if 0 <= sx <= 40 and 0 <= sy <= 40 and symbol(sx, sy):
            return white + (1,)
        return bg + (1,)
    return pixel

for name, symbol in {'up': sym_up, 'down': sym_down, 'left': sym_left, 'right': sym_right,
                     'origin': sym_origin, 'rotateleft': sym_rotateleft, 'rotateright': sym_rotateright}.items():
    png(name + '.png', 50, 50, tool_icon(50, 50, symbol, False))
for name, symbol in {'mirror': sym_mirror, 'rounding': sym_rounding, 'copy': sym_copy, 'matrix': sym_matrix,
                     'zoomin': sym_zoomin, 'zoomout': sym_zoomout, 'displayto': sym_displayto}.items():
    png(name + '.png', 58, 58, tool_icon(58, 58, symbol, True))

# --- Main window -----------------------------------------------------------
# Bottom-bar buttons (stretched as border images), the power label and the
# shutdown button with its hover (_3) and pressed (_4) forms.
def bar_button(w, h, top, bottom, edge):
    def pixel(px, py):
        if not rounded_box(px, py, 0.5, 0.5, w - 0.5, h - 0.5, 4):
            return (0, 0, 0, 0)
        if not rounded_box(px, py, 1.5, 1.5, w - 1.5, h - 1.5, 3):
            return edge + (1,)
        t = py / h
        return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (1,)
    return pixel

png('BottomButton.png', 80, 45, bar_button(80, 45, (0x2A, 0x7A, 0xAE), (0x13, 0x51, 0x76), (0x0B, 0x34, 0x4D)))
png('BottomButton_4.png', 80, 45, bar_button(80, 45, (0x00, 0x4E, 0xA1), (0x00, 0x33, 0x6B), (0x00, 0xA0, 0xE9)))

def power_label(px, py):
    w, h = 90, 45
    green_bg = (0x33, 0x99, 0x66)
    # a battery outline at the left, the number goes to its right
    if box(px, py, 8, 14, 32, 31) and not box(px, py, 10, 16, 30, 29):
        return white + (1,)
    if box(px, py, 32, 19, 35, 26):
        return white + (1,)
    if box(px, py, 12, 18, 24, 27):
        return white + (1,)
    return green_bg + (1,)
png('Power.png', 90, 45, power_label)

def shutdown(bg):
    def pixel(px, py):
        cx, cy = 30, 22.5
        if arc(px, py, cx, cy, 11, 3.2, 120, 420):
            return white + (1,)
        if line(px, py, cx, cy - 14, cx, cy - 3, 3.2):
            return white + (1,)
        return bg + (1,)
    return pixel
png('shutdown.png', 60, 45, shutdown((0xB0, 0x2A, 0x2A)))
png('shutdown_3.png', 60, 45, shutdown((0xD0, 0x3A, 0x3A)))
png('shutdown_4.png', 60, 45, shutdown((0x80, 0x1A, 0x1A)))


# Shape picker pictures (SVG): drawn above the label of each 142 x 180 button.
def svg(path, body):
    open(path, 'w').write('<svg xmlns="http://www.w3.org/2000/svg" width="142" height="180" viewBox="0 0 142 180">\n'
                          '<rect x="2" y="2" width="138" height="176" rx="10" fill="#EAF2F8" stroke="#135176" stroke-width="3"/>\n'
                          + body + '\n</svg>\n')
svg('Line.svg', '<line x1="30" y1="120" x2="112" y2="38" stroke="#135176" stroke-width="6" stroke-linecap="round"/>')
svg('ellipse.svg', '<ellipse cx="71" cy="80" rx="48" ry="32" fill="none" stroke="#135176" stroke-width="6"/>')
svg('Rectangle.svg', '<rect x="26" y="44" width="90" height="72" fill="none" stroke="#135176" stroke-width="6"/>')
svg('Point.svg', '<circle cx="71" cy="80" r="9" fill="#135176"/>')
# a regular pentagon, the polygon's default side count
svg('Polygon.svg', '<polygon points="%s" fill="none" stroke="#135176" stroke-width="6" stroke-linejoin="round"/>'
    % ' '.join('%.1f,%.1f' % (71 + 46 * math.cos(math.radians(-90 + 72 * i)), 84 + 46 * math.sin(math.radians(-90 + 72 * i)))
               for i in range(5)))

# --- Variable-text pages ---------------------------------------------------
# The file page's path button: three dots ("choose a file"), dark blue.
def point(px, py):
    for cx in (8, 16, 24):
        if (px - cx) ** 2 + (py - 16) ** 2 <= 2.6 ** 2:
            return (0x13, 0x51, 0x76, 1)
    return (0, 0, 0, 0)
png('point.png', 32, 32, point)

# --- Mark settings page ---------------------------------------------------
def line_arrow(to_right):
    # a conveyor belt with the direction of travel above it
    def pixel(px, py):
        x = px if to_right else 64 - px
        if frame(x, py, 4, 16, 60, 22, 1.5):
            return blue + (1,)
        for cx in (10, 22, 34, 46, 54):
            if ring(x, py, cx, 19, 1.6, 0.8):
                return grey + (1,)
        if line(x, py, 8, 8, 46, 8, 1.6):
            return dark + (1,)
        if poly(x, py, [(44, 2), (58, 8), (44, 14)]):
            return dark + (1,)
        return (0, 0, 0, 0)
    return pixel
png('LineRight.png', 64, 24, line_arrow(True))
png('LineLeft.png', 64, 24, line_arrow(False))
