#!/usr/bin/env python3
"""Draws the page's PNG icons from web/icon.svg's shapes (the sky tile, the ramp, the sun and the
rocket's flame): web/icon-192.png, web/icon-512.png and web/apple-touch-icon.png (180 px, no
rounded corners: the phone rounds them). Run after changing icon.svg; needs python3-pil."""
import pathlib

from PIL import Image, ImageDraw

WEB = pathlib.Path(__file__).resolve().parents[2] / "web"
SUPERSAMPLE = 4


def draw(size, rounded):
    s = size * SUPERSAMPLE / 96.0  # icon.svg's units to pixels
    img = Image.new("RGBA", (size * SUPERSAMPLE,) * 2, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    box = [0, 0, size * SUPERSAMPLE - 1, size * SUPERSAMPLE - 1]
    if rounded:
        d.rounded_rectangle(box, radius=20 * s, fill="#2b3a7a")
    else:
        d.rectangle(box, fill="#2b3a7a")
    pts = lambda *p: [(x * s, y * s) for x, y in p]
    d.polygon(pts((8, 78), (88, 34), (88, 44), (8, 88)), fill="#6fd0ff")
    d.ellipse([52 * s, 20 * s, 72 * s, 40 * s], fill="#ffd23a")
    d.polygon(pts((50, 38), (30, 50), (38, 56)), fill="#ff7a2a")
    d.polygon(pts((30, 50), (16, 58), (22, 62)), fill="#ffd23a")
    return img.resize((size, size), Image.LANCZOS)


if __name__ == "__main__":
    # Icons an installed page shows are square tiles; the browser's own list keeps the corners.
    draw(192, True).save(WEB / "icon-192.png", optimize=True)
    draw(512, True).save(WEB / "icon-512.png", optimize=True)
    draw(180, False).convert("RGB").save(WEB / "apple-touch-icon.png", optimize=True)
