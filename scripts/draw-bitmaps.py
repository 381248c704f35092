#!/usr/bin/env python3
"""Draws the component's toolbar bitmaps, arrows, window icons and the preset picture.

Run from the repository root: python3 scripts/draw-bitmaps.py
Needs ImageMagick's convert with the DejaVu and Noto CJK fonts (scripts/install-deps).
The PNGs are committed; run this again only after changing a drawing.
"""

import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
RES = ROOT / "src" / "vcatset" / "resources"

CJK_BOLD = "Noto-Sans-CJK-SC-Bold"
CJK = "Noto-Sans-CJK-SC"
LATIN_BOLD = "DejaVu-Sans-Bold"

OUTLINE = "#3c3c3c"


def draw(path, size, steps, background="none", antialias=False):
    """Runs one convert call: a canvas of size, then the drawing steps, then PNG32 output."""
    path.parent.mkdir(parents=True, exist_ok=True)
    cmd = ["convert", "-size", size, f"xc:{background}"]
    cmd += ["-antialias"] if antialias else ["+antialias"]
    cmd += steps
    cmd += ["-strip", f"PNG32:{path}"]
    subprocess.run(cmd, check=True)


def shapes(*primitives, fill="none", stroke="none", width=1):
    return ["-fill", fill, "-stroke", stroke, "-strokewidth", str(width),
            "-draw", " ".join(primitives)]


def text(x, y, s, font, pointsize, fill, gravity="NorthWest"):
    return ["-gravity", gravity, "-font", font, "-pointsize", str(pointsize),
            "-fill", fill, "-stroke", "none", "-annotate", f"+{x}+{y}", s,
            "-gravity", "NorthWest"]


# 16 x 16 toolbar bitmaps, drawn pixel by pixel (no antialias) so they stay sharp.

def printer():
    return (shapes("rectangle 4,1 11,6", fill="white", stroke=OUTLINE)
            + shapes("line 6,3 9,3", stroke="#8a8a8a")
            + shapes("rectangle 1,6 14,11", fill="#b9bcc2", stroke=OUTLINE)
            + shapes("line 2,7 13,7", stroke="#e6e8eb")
            + shapes("point 12,8", "point 11,8", stroke="#22b24c")
            + shapes("rectangle 3,10 12,14", fill="white", stroke=OUTLINE)
            + shapes("line 5,12 10,12", stroke="#8a8a8a"))


def preview():
    return (shapes("polygon 1,1 8,1 11,4 11,14 1,14", fill="white", stroke=OUTLINE)
            + shapes("line 8,1 8,4", "line 8,4 11,4", stroke=OUTLINE)
            + shapes("line 3,4 6,4", "line 3,6 8,6", "line 3,8 5,8", "line 3,10 5,10",
                     stroke="#9a9a9a")
            + shapes("circle 9,9 9,5", fill="#bfe3ff", stroke="#1f4e8c")
            + shapes("line 8,7 7,8", stroke="white")
            + shapes("line 12,12 15,15", "line 12,13 14,15", "line 13,12 15,14",
                     stroke="#5a3a1a"))


def data_output():
    grid = ["line 1,5 10,5", "line 1,8 10,8", "line 1,11 10,11", "line 4,2 4,13",
            "line 7,2 7,13"]
    return (shapes("rectangle 0,1 10,13", fill="white", stroke="#1e6b3a")
            + shapes("rectangle 1,2 9,4", fill="#3aa55d")
            + shapes(*grid, stroke="#6fbf88")
            + shapes("rectangle 7,8 11,10", fill="#e07b00", stroke="none")
            + shapes("polygon 11,5 15,9 11,13", fill="#e07b00", stroke="#9a4f00"))


def plus():
    return shapes("polygon 6,1 9,1 9,6 14,6 14,9 9,9 9,14 6,14 6,9 1,9 1,6 6,6",
                  fill="#2fb344", stroke="#17692a")


def cross():
    return shapes("polygon 1,3 3,1 7,5 8,5 12,1 14,3 10,7 10,8 14,12 12,14 8,10 7,10 "
                  "3,14 1,12 5,8 5,7",
                  fill="#dd2c2c", stroke="#8c1010")


def help_mark():
    return (shapes("circle 7.5,7.5 7.5,0.5", fill="#2a6fdb", stroke="#163f85")
            + text(0, -1, "?", LATIN_BOLD, 12, "white", gravity="Center"))


def door_exit():
    return (shapes("rectangle 1,1 9,14", fill="#5b4636", stroke=OUTLINE)
            + shapes("polygon 2,2 7,3 7,15 2,14", fill="#c8894b", stroke="#7a4f26")
            + shapes("point 6,8", stroke="#ffe066")
            + shapes("rectangle 8,7 12,9", fill="#2fb344", stroke="none")
            + shapes("polygon 12,4 15,8 12,12", fill="#2fb344", stroke="#17692a"))


def arrow_up():
    return shapes("polygon 7,2 8,2 14,8 10,8 10,13 5,13 5,8 1,8", fill="#1d3f7a",
                  stroke="#0c1f40")


def arrow_down():
    return shapes("polygon 5,2 10,2 10,7 14,7 8,13 7,13 1,7 5,7", fill="#1d3f7a",
                  stroke="#0c1f40")


BITMAPS = {
    141: printer,
    140: preview,
    177: data_output,
    100: plus,
    114: cross,
    125: help_mark,
    118: door_exit,
    103: arrow_up,
    102: arrow_down,
}


# Window icons: 32 x 32, smoothed.

def voucher_sheet(x, y, w, h, paper="#fffbea", rule="#d9534f"):
    lines = [f"line {x + 3},{y + 9 + 5 * i} {x + w - 3},{y + 9 + 5 * i}" for i in range(3)]
    return (shapes(f"rectangle {x},{y} {x + w},{y + h}", fill=paper, stroke="#7a6a4a")
            + shapes(f"rectangle {x + 1},{y + 1} {x + w - 1},{y + 5}", fill=rule)
            + shapes(*lines, stroke="#b9ab85"))


def stamp(cx, cy, r, char, pointsize, colour="#c9211e"):
    return (shapes(f"circle {cx},{cy} {cx + r},{cy}", fill="#fff6f4", stroke=colour,
                   width=max(1, r // 6))
            + ["-gravity", "NorthWest", "-font", CJK_BOLD, "-pointsize", str(pointsize),
               "-fill", colour, "-stroke", "none",
               "-draw", f"text {cx - pointsize / 2:.1f},{cy - pointsize * 0.66:.1f} '{char}'"])


def editor_icon():
    return voucher_sheet(3, 2, 22, 27) + stamp(22, 22, 8, "记", 11)


def presets_icon():
    return (voucher_sheet(9, 1, 20, 24, paper="#eef4ff", rule="#4a7bd0")
            + voucher_sheet(6, 4, 20, 24, paper="#f3fff0", rule="#3aa55d")
            + voucher_sheet(3, 7, 20, 24) + stamp(23, 23, 7, "转", 10))


# The preset dialog's picture: 2025 x 2790 twips, drawn at twice 96 dpi (270 x 372).

def preset_picture():
    steps = shapes("rectangle 0,0 269,371", fill="#e4ecf6")
    steps += shapes("rectangle 0,300 269,371", fill="#c9d7ea")
    # three voucher forms, stacked and fanned
    sheets = [(70, 26, "#eef4ff", "#4a7bd0"), (48, 44, "#f1fbee", "#3aa55d"),
              (26, 62, "#fffbea", "#c9211e")]
    for x, y, paper, rule in sheets:
        w, h = 180, 226
        steps += shapes(f"rectangle {x + 4},{y + 4} {x + w + 4},{y + h + 4}", fill="#9fb2cc")
        steps += shapes(f"rectangle {x},{y} {x + w},{y + h}", fill=paper, stroke="#6d6450",
                        width=2)
        steps += shapes(f"rectangle {x + 2},{y + 2} {x + w - 2},{y + 20}", fill=rule)
    # the front form: title and a small ledger table
    x, y = 26, 62
    steps += ["-font", CJK_BOLD, "-pointsize", "18", "-fill", "#c9211e", "-stroke", "none",
              "-draw", f"text {x + 54},{y + 48} '记账凭证'"]
    rows = [f"line {x + 12},{y + 64 + 22 * i} {x + 168},{y + 64 + 22 * i}" for i in range(7)]
    cols = [f"line {c},{y + 64} {c},{y + 196}" for c in (x + 12, x + 70, x + 120, x + 168)]
    steps += shapes(*rows, *cols, stroke="#b9ab85", width=1)
    steps += ["-font", CJK, "-pointsize", "11", "-fill", "#6d6450",
              "-draw", f"text {x + 24},{y + 80} '摘要'",
              "-draw", f"text {x + 84},{y + 80} '借方'",
              "-draw", f"text {x + 132},{y + 80} '贷方'"]
    # the four category stamps
    for cx, cy, ch, colour in ((58, 318, "记", "#c9211e"), (112, 332, "收", "#d4551a"),
                               (166, 318, "付", "#b0186a"), (220, 332, "转", "#1f5fbf")):
        steps += stamp(cx, cy, 22, ch, 26, colour)
    return steps


def main():
    for number, painter in BITMAPS.items():
        draw(RES / "bitmaps" / f"{number}.png", "16x16", painter())
    draw(RES / "icons" / "vcat.png", "32x32", editor_icon(), antialias=True)
    draw(RES / "icons" / "presets.png", "32x32", presets_icon(), antialias=True)
    draw(RES / "pictures" / "presets.png", "270x372", preset_picture(), antialias=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
