"""The lights of the night levels, as pictures.

Lit windows: for each facade picture, a picture of the same size where some of its windows are
lit (warm light, a little different from window to window) and everything else is black. Night
materials use it as their emission texture, so lit windows shine whatever the moonlight does,
and the walls between them stay dark.

The lamp pool: the pool of light under a street lamp, white with its opacity falling softly from
the middle to nothing at the rim (LampPool.png), laid on the ground by a see-through glowing
material, so the ground shows through it warmed instead of a flat disc covering it.

A window is a patch of dark pixels in the facade picture (the glass); which ones are lit comes
from a seeded random source, so a rerun writes the same pictures.

Runs with plain python3 (no Blender needed): `python3 art/textures/night_lights.py` writes
content/textures/<Facade>_Lit.png and LampPool.png. Under art/build_all.sh (Blender passes `-- content/models`)
it writes to the textures folder beside that models folder.
"""

import os
import random
import struct
import sys
import zlib

FACADES = ("FacadeTall", "FacadeLow", "FacadeGlass")
LIT_SHARE = 0.45  # of the windows
GLASS_BELOW = 0.5  # luminance: darker pixels are glass
WARM = ((1.0, 0.78, 0.45), (1.0, 0.86, 0.6), (0.95, 0.7, 0.4), (1.0, 0.92, 0.75))


def read_png(path):
    """Width, height and rows of (r, g, b) 0..1 of an 8-bit grey, RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, depth, kind = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 6: 4}.get(kind)
    if depth != 8 or channels is None:
        raise ValueError(f"{path}: only 8-bit grey, RGB and RGBA pictures are read (depth {depth}, colour type {kind})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels + min(k, channels - 1)] / 255 for k in range(3)) for x in range(width)])
        previous = line
    return width, height, rows


def write_png(path, width, height, rows, channels=3):
    raw = b"".join(b"\x00" + bytes(int(round(255 * max(0.0, min(1.0, v)))) for px in row for v in px) for row in rows)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def windows(width, height, rows):
    """The glass patches, each a list of (x, y), found by flood fill over dark pixels."""
    glass = [[0.3 * r + 0.59 * g + 0.11 * b < GLASS_BELOW for (r, g, b) in row] for row in rows]
    seen = [[False] * width for _ in range(height)]
    patches = []
    for y in range(height):
        for x in range(width):
            if not glass[y][x] or seen[y][x]:
                continue
            patch, todo = [], [(x, y)]
            seen[y][x] = True
            while todo:
                px, py = todo.pop()
                patch.append((px, py))
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if 0 <= nx < width and 0 <= ny < height and glass[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = True
                        todo.append((nx, ny))
            if len(patch) >= 4:  # a window, not a speck of the wall's grain
                patches.append(patch)
    return patches


def lit(name, source, out):
    width, height, rows = read_png(source)
    rnd = random.Random(name)
    glow = [[(0.0, 0.0, 0.0)] * width for _ in range(height)]
    patches = windows(width, height, rows)
    count = 0
    for patch in patches:
        if rnd.random() >= LIT_SHARE:
            continue
        count += 1
        colour = rnd.choice(WARM)
        level = rnd.uniform(0.7, 1.0)
        for x, y in patch:
            glow[y][x] = tuple(c * level for c in colour)
    write_png(out, width, height, glow)
    return count, len(patches)


def lamp_pool(out, size=64):
    # Brightest under the lamp, fading as the square of the distance's complement (1 - r)^2,
    # smoothed at the rim so no edge shows.
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            r = min(1.0, ((((i + 0.5) / size * 2 - 1) ** 2 + ((j + 0.5) / size * 2 - 1) ** 2) ** 0.5))
            t = 1.0 - r
            row.append((1.0, 1.0, 1.0, 0.9 * t * t * (3 - 2 * t)))
        rows.append(row)
    write_png(out, size, size, rows, channels=4)


def main():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = (os.path.join(os.path.dirname(os.path.abspath(args[0])), "textures") if args
              else os.path.join(here, "..", "..", "content", "textures"))
    for name in FACADES:
        count, total = lit(name, os.path.join(folder, name + ".png"), os.path.join(folder, name + "_Lit.png"))
        print(f"wrote {name}_Lit: {count} of {total} windows lit")
    lamp_pool(os.path.join(folder, "LampPool.png"))
    print("wrote LampPool")


if __name__ == "__main__":
    main()
