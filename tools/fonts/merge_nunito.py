#!/usr/bin/python3
"""Merges the Latin, Latin Extended (Polish) and Cyrillic subsets of Nunito into one TrueType
file per weight, so that every language the game ships is drawn by the same face.

Usage: merge_nunito.py <unpacked @fontsource/nunito package> <content/Fonts>
(`npm pack @fontsource/nunito` and unpack it; needs Debian's python3-fonttools and
python3-brotli.)
"""
import os
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

SUBSETS = ("latin", "latin-ext", "cyrillic", "cyrillic-ext")
WEIGHTS = {"800": "Nunito-ExtraBold.ttf"}


def main():
    package, out_dir = sys.argv[1], sys.argv[2]
    files = os.path.join(package, "files")
    for weight, name in WEIGHTS.items():
        parts = []
        for subset in SUBSETS:
            font = TTFont(os.path.join(files, f"nunito-{subset}-{weight}-normal.woff2"))
            font.flavor = None
            part = os.path.join(out_dir, f".{subset}.ttf")
            font.save(part)
            parts.append(part)
        merged = Merger().merge(parts)
        merged.save(os.path.join(out_dir, name))
        for part in parts:
            os.remove(part)


if __name__ == "__main__":
    main()
