#!/usr/bin/env python3
"""Draws the program's pictures and writes them beside this script:

  snake.bmp        the info dialog's picture: 32 x 32, 4 bits per pixel,
                   uncompressed, standard 16-colour palette; a smiling yellow
                   snake with black bands on navy (only these three colours)
  glowenSnake.png  the program icon, 64 x 64 RGBA, the same snake

Run it again only to change the pictures; the outputs are committed.
"""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The standard 16-colour palette in its usual index order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, YELLOW = 0, 4, 11


def body_y(x):
    """Centre line of the body, x and y in 0..1 (y downwards)."""
    return 0.62 + 0.16 * math.sin(x * 2.2 * math.pi)


HEAD = (0.76, 0.36, 0.17)  # centre x, centre y, radius


def colour_at(x, y):
    """Palette index of the picture at unit coordinates (x, y)."""
    hx, hy, hr = HEAD
    d = math.hypot(x - hx, y - hy)
    if d <= hr:
        # eyes
        if math.hypot(x - (hx - 0.06), y - (hy - 0.06)) < 0.032:
            return BLACK
        if math.hypot(x - (hx + 0.07), y - (hy - 0.06)) < 0.032:
            return BLACK
        # smile: a lower arc
        r = math.hypot(x - hx, y - (hy - 0.01))
        if 0.085 < r < 0.12 and y > hy + 0.02:
            return BLACK
        return YELLOW
    # neck joining the head to the body
    if 0.60 <= x <= hx and abs(y - (hy + (x - hx) / (0.60 - hx) * (body_y(0.60) - hy))) < 0.07:
        return YELLOW
    if 0.08 <= x <= 0.62:
        half = 0.085 * (0.55 + 0.45 * (x - 0.08) / 0.54)  # thin tail, thick neck
        if abs(y - body_y(x)) < half:
            return BLACK if int((x - 0.08) / 0.06) % 2 == 1 else YELLOW
    return NAVY


def write_bmp(path, size=32):
    pixels = [[colour_at((c + 0.5) / size, (r + 0.5) / size) for c in range(size)]
              for r in range(size)]
    row_bytes = size // 2
    data = bytearray()
    for r in reversed(range(size)):  # bottom-up rows
        row = pixels[r]
        for c in range(0, size, 2):
            data.append((row[c] << 4) | row[c + 1])
        data.extend(b"\0" * ((4 - row_bytes % 4) % 4))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    path.write_bytes(header + info + palette + bytes(data))


def write_png(path, size=64, samples=4):
    raw = bytearray()
    for r in range(size):
        raw.append(0)  # filter: none
        for c in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    idx = colour_at((c + (sx + 0.5) / samples) / size,
                                    (r + (sy + 0.5) / samples) / size)
                    rgb = PALETTE[idx]
                    for k in range(3):
                        acc[k] += rgb[k]
            n = samples * samples
            raw.extend(bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255)))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


if __name__ == "__main__":
    write_bmp(HERE / "snake.bmp")
    write_png(HERE / "glowenSnake.png")
