"""Interface icons and button plates, drawn as signed-distance shapes and written as small PNGs;
and the soft round spot particles draw with (content/textures/SoftPuff.png).

Runs with plain python3 (no Blender needed): `python3 art/ui/icons.py` writes
content/sprites/<Name>.png. Under art/build_all.sh (Blender passes `-- content/models`) it writes
to the sprites folder beside that models folder. Icons are white on transparent so an Image's
colour tints them; a plate is a disc with a firmer rim. Each pixel is sampled 4 x 4 times.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 96
SAMPLES = 4


def write_png(path, size, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- shapes: each takes a point (x right, y up, -1..1 across the picture) and gives a distance,
# negative inside -------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def segment(ax, ay, bx, by, half_width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - half_width
    return d


def polygon(points):
    """A convex or concave polygon (points counterclockwise or not), by the even-odd rule."""
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, half_width, start_deg, end_deg):
    """Part of a ring, counterclockwise from start to end (degrees, 0 = right)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def d(x, y):
        ang = math.atan2(y - cy, x - cx) % (2 * math.pi)
        lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
        within = lo <= ang <= hi if lo <= hi else (ang >= lo or ang <= hi)
        if within:
            return abs(math.hypot(x - cx, y - cy) - r) - half_width
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


# ---- the pictures ---------------------------------------------------------------------------

def icon_fire():
    # A crosshair: ring, four ticks through it, a centre dot.
    return union(ring(0, 0, 0.55, 0.07), segment(0, 0.25, 0, 0.88, 0.07), segment(0, -0.25, 0, -0.88, 0.07),
                 segment(0.25, 0, 0.88, 0, 0.07), segment(-0.25, 0, -0.88, 0, 0.07), circle(0, 0, 0.1))


def icon_scope():
    # A telescopic sight from the side: tube, the wider objective bell in front, the eyepiece
    # behind, the turret on top and the two rings of the mount below.
    return union(box(0, 0, 0.62, 0.12, 0.04), box(0.62, 0, 0.2, 0.22, 0.06), box(-0.66, 0, 0.16, 0.18, 0.05),
                 box(0, 0.2, 0.1, 0.12, 0.03), box(-0.3, -0.2, 0.06, 0.1, 0.02), box(0.3, -0.2, 0.06, 0.1, 0.02),
                 box(0, -0.3, 0.42, 0.04, 0.02))


def icon_reload():
    # Three rounds standing side by side: a case with its rim below, a pointed bullet on top.
    rounds = []
    for x in (-0.46, 0.0, 0.46):
        rounds += [box(x, -0.2, 0.13, 0.36, 0.02), box(x, -0.6, 0.16, 0.05, 0.01),
                   polygon([(x - 0.13, 0.2), (x + 0.13, 0.2), (x + 0.08, 0.5), (x, 0.66), (x - 0.08, 0.5)])]
    return union(*rounds)


def icon_pause():
    return union(box(-0.28, 0, 0.14, 0.55, 0.05), box(0.28, 0, 0.14, 0.55, 0.05))


def icon_play():
    return polygon([(-0.4, -0.6), (0.62, 0), (-0.4, 0.6)])


def icon_restart():
    # An arrow going round, its head at the top-left.
    head = polygon([(-0.72, 0.16), (-0.26, 0.2), (-0.52, 0.62)])
    return union(arc(0, 0, 0.52, 0.1, 160, 500 - 40), head)


def icon_home():
    roof = polygon([(-0.78, 0.06), (0, 0.76), (0.78, 0.06)])
    walls = box(0, -0.32, 0.5, 0.4, 0.03)
    door = box(0, -0.46, 0.14, 0.27)
    return minus(union(roof, walls), door)


def icon_plus():
    return union(box(0, 0, 0.6, 0.12, 0.04), box(0, 0, 0.12, 0.6, 0.04))


def icon_minus():
    return box(0, 0, 0.6, 0.12, 0.04)


ICONS = {
    "Icon_Fire": icon_fire,
    "Icon_Scope": icon_scope,
    "Icon_Reload": icon_reload,
    "Icon_Pause": icon_pause,
    "Icon_Play": icon_play,
    "Icon_Restart": icon_restart,
    "Icon_Home": icon_home,
    "Icon_Plus": icon_plus,
    "Icon_Minus": icon_minus,
}


def render(shape, size=SIZE, margin=0.0):
    """Coverage 0..1 per pixel of `shape` over -1..1 (shrunk by `margin`)."""
    rows = []
    step = 2.0 / size
    for j in range(size):
        row = []
        for i in range(size):
            hits = 0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = -1 + (i + (si + 0.5) / SAMPLES) * step
                    y = 1 - (j + (sj + 0.5) / SAMPLES) * step
                    if shape(x * (1 + margin), y * (1 + margin)) < 0:
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        rows.append(row)
    return rows


def white(coverage_rows, alpha_of=lambda c, x, y: c):
    size = len(coverage_rows)
    out = []
    for j, row in enumerate(coverage_rows):
        line = []
        for i, c in enumerate(row):
            x, y = -1 + (i + 0.5) * 2 / size, 1 - (j + 0.5) * 2 / size
            line += [255, 255, 255, int(round(255 * max(0.0, min(1.0, alpha_of(c, x, y)))))]
        out.append(line)
    return out


def plate():
    # A disc whose inside is a little lighter than its rim once tinted: alpha 0.8 inside, 1 on
    # the last tenth of the radius.
    cover = render(circle(0, 0, 0.97))
    return white(cover, lambda c, x, y: c * (1.0 if math.hypot(x, y) > 0.86 else 0.8))


def soft_puff(size=64):
    # Particles' round soft spot: white, its opacity falling smoothly from the centre to nothing
    # at the edge (a smoothstep of the radius), so puffs and flashes draw as glows, not squares.
    rows = []
    for j in range(size):
        line = []
        for i in range(size):
            r = math.hypot((i + 0.5) / size * 2 - 1, (j + 0.5) / size * 2 - 1)
            t = max(0.0, 1.0 - r)
            a = t * t * (3 - 2 * t)
            line += [255, 255, 255, int(round(255 * a))]
        rows.append(line)
    return rows


def main():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
    if args:
        out = os.path.join(os.path.dirname(os.path.abspath(args[0])), "sprites")
    else:
        out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")
    os.makedirs(out, exist_ok=True)
    for name, make in ICONS.items():
        write_png(os.path.join(out, name + ".png"), SIZE, white(render(make(), margin=0.08)))
    write_png(os.path.join(out, "Plate_Round.png"), SIZE, plate())
    textures = os.path.join(os.path.dirname(out), "textures")
    write_png(os.path.join(textures, "SoftPuff.png"), 64, soft_puff())
    print("wrote", len(ICONS) + 1, "sprites to", os.path.normpath(out), "and SoftPuff to", os.path.normpath(textures))


if __name__ == "__main__":
    main()
