#!/usr/bin/env python3
"""Writes every bag's open sprite, its inside mask and the sprite's pivot settings.

An open bag is drawn as seen from above: the lid hinged open behind the case, the case with its
rim, zip and lining, the handle on its front edge and a soft shadow on the ground. The case keeps
the place it has on the canvas of the closed lid, so the pivot (a settings file next to the
sprite) sits on the case's centre and outlines, lids and levels keep their coordinates.
Run from anywhere; then tools/outline/trace_all.sh re-traces the bag outlines.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BAGS = os.path.join(HERE, "..", "..", "content", "Sprites", "Bags")

# name: canvas of the case (width, height), case (width, height, corner), lining inset and
# corner, inside-mask inset and corner, colours (shell, outline, highlight, lining, lining edge).
CASES = {
    "cabin_case": ((312, 268), (300, 220, 34), (22, 12), (24.5, 9.5),
                   ("#2EC4B6", "#178F84", "#7FE3D9", "#DDF8F4", "#A8E6DE")),
    "big_suitcase": ((472, 388), (460, 340, 44), (24, 20), (26.5, 17.5),
                     ("#FF6F61", "#C8453A", "#FFA79E", "#FFE6E2", "#F7BDB6")),
    "tall_suitcase": ((342, 468), (330, 420, 40), (22, 18), (24.5, 15.5),
                      ("#9B7BFF", "#6848D6", "#C4B2FF", "#EEE8FF", "#CDBFF7")),
    "wide_suitcase": ((500, 298), (488, 250, 40), (22, 18), (24.5, 15.5),
                      ("#4C8DFF", "#2A5FC4", "#8EB8FF", "#E3EDFF", "#B5CDF7")),
    "divider_case": ((452, 348), (440, 300, 42), (22, 20), (24.5, 17.5),
                     ("#56C26A", "#2F8A40", "#95DFA2", "#E4F8E7", "#B2E3BA")),
    "vanity_case": ((312, 262), (300, 250, 86), (24, 62), (26.5, 59.5),
                    ("#FF7EB6", "#C9487F", "#FFB3D5", "#FFE8F2", "#F5BCD5")),
}

EDGE = 6  # the case's distance from the canvas' left, right and top
OUTLINE = 9


def rounded(x, y, w, h, r, **attrs):
    extra = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f'  <rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" {extra}/>'


def trapezoid(left, right, top, bottom, inset, r):
    """A lid leaning back: its far edge `inset` narrower on each side, corners rounded."""
    return (f"M {left + inset + r:g} {top:g} L {right - inset - r:g} {top:g} "
            f"Q {right - inset:g} {top:g} {right - inset + r * 0.3:g} {top + r:g} "
            f"L {right:g} {bottom:g} L {left:g} {bottom:g} "
            f"L {left + inset - r * 0.3:g} {top + r:g} Q {left + inset:g} {top:g} "
            f"{left + inset + r:g} {top:g} Z")


def shadow(x, y, w, h, r):
    # Rasterizers without blur get a soft edge from a few widening, faint layers.
    return "\n".join(rounded(x - s, y - s * 0.5 + 12, w + 2 * s, h + s, r + s, fill="#1B2A3A",
                             fill_opacity=f"{o:g}") for s, o in ((5, 0.05), (3, 0.06), (1, 0.08)))


def lid(left, right, top, bottom, colours):
    shell, dark, light, lining, edge = colours
    width = right - left
    inset = round(width * 0.05)
    corner = 18
    pocket_w = width * 0.56
    pocket_x = left + (width - pocket_w) / 2
    pocket_top = top + (bottom - top) * 0.34
    pocket_h = (bottom - top) * 0.42
    return "\n".join([
        f'  <path d="{trapezoid(left, right, top, bottom, inset, corner)}" fill="{shell}" '
        f'stroke="{dark}" stroke-width="{OUTLINE}" stroke-linejoin="round"/>',
        f'  <path d="{trapezoid(left + 14, right - 14, top + 12, bottom, inset * 0.8, corner * 0.7)}"'
        f' fill="{edge}" stroke="{dark}" stroke-width="3" stroke-opacity="0.35" '
        f'stroke-linejoin="round"/>',
        # The mesh pocket in the lid, closed by a zip along its top.
        rounded(pocket_x, pocket_top, pocket_w, pocket_h, 10, fill=lining, fill_opacity="0.6"),
        rounded(pocket_x + 6, pocket_top + 6, pocket_w - 12, 4, 2, fill=dark, fill_opacity="0.45"),
        rounded(pocket_x + pocket_w - 34, pocket_top + 2, 16, 14, 4, fill=light, stroke=dark,
                stroke_width="3", stroke_linejoin="round"),
    ])


def open_case(name, canvas, case, lining_spec, colours):
    cw, ch = canvas
    w, h, r = case
    inset, lining_r = lining_spec
    shell, dark, light, lining, edge = colours
    lid_h = round(h * 0.34)
    top = lid_h  # the case's top edge on the new canvas, less EDGE
    x0, y0 = EDGE, top + EDGE
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw}" height="{ch + lid_h}" '
             f'viewBox="0 0 {cw} {ch + lid_h}">']
    parts.append(shadow(x0, y0, w, h, r))
    parts.append(lid(x0, x0 + w, 4, y0 + min(r, 30), colours))
    # Where the lid's hinge meets the case: a little shade on the lid just above it.
    parts.append(rounded(x0 + r * 0.6, y0 - 10, w - r * 1.2, 10, 4, fill=dark, fill_opacity="0.25"))
    # The case: shell, its lower part a shade darker, outline, rim highlight.
    parts.append(rounded(x0, y0, w, h, r, fill=shell))
    parts.append(rounded(x0, y0 + h * 0.55, w, h * 0.45, r, fill=dark, fill_opacity="0.16"))
    parts.append(rounded(x0, y0, w, h, r, fill="none", stroke=dark, stroke_width=OUTLINE,
                         stroke_linejoin="round"))
    parts.append(rounded(x0 + r, y0 + 8, w - 2 * r, 6, 3, fill=light))
    # The zip running round the rim: a dark tape with a light track, and two pulls.
    zi = 12
    zip_rect = (x0 + zi, y0 + zi, w - 2 * zi, h - 2 * zi, max(r - zi, 6))
    parts.append(rounded(*zip_rect, fill="none", stroke=dark, stroke_width="5",
                         stroke_linejoin="round", stroke_opacity="0.5"))
    parts.append(rounded(*zip_rect, fill="none", stroke=light, stroke_width="1.5",
                         stroke_linejoin="round"))
    for px in (x0 + w - r - 40, x0 + w - r - 16):
        parts.append(rounded(px, y0 + zi - 5, 12, 18, 4, fill=light, stroke=dark,
                             stroke_width="3", stroke_linejoin="round"))
    # The lining, with the shade that the rim casts into the case.
    lx, ly, lw, lh = x0 + inset, y0 + inset, w - 2 * inset, h - 2 * inset
    parts.append(rounded(lx, ly, lw, lh, lining_r, fill=lining, stroke=edge, stroke_width="5",
                         stroke_linejoin="round"))
    parts.append(rounded(lx + lining_r * 0.6 + 4, ly + 5, lw - lining_r * 1.2 - 8, 9, 4.5,
                         fill=edge, fill_opacity="0.7"))
    # The carry handle, lying flat against the front edge; a case without room below it (the
    # vanity case) carries its handle on top of the lid instead.
    hw = min(round(w * 0.3), 130)
    hx = x0 + (w - hw) / 2
    if ch - h - EDGE >= 24:
        hy = y0 + h - 4
        rivets = hy + 4
    else:
        hy = 3
        rivets = hy + 14
    parts.append(rounded(hx, hy, hw, 20, 10, fill=light, stroke=dark, stroke_width="6",
                         stroke_linejoin="round"))
    for cx in (hx + 12, hx + hw - 12):
        parts.append(f'  <circle cx="{cx:g}" cy="{rivets:g}" r="5" fill="{dark}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n", lid_h


def inside_case(canvas, case, mask_spec, lid_h):
    cw, ch = canvas
    w, h, _ = case
    inset, r = mask_spec
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw}" height="{ch + lid_h}" '
            f'viewBox="0 0 {cw} {ch + lid_h}">\n'
            + rounded(EDGE + inset, lid_h + EDGE + inset, w - 2 * inset, h - 2 * inset, r,
                      fill="#000000")
            + "\n</svg>\n")


def pivot(canvas_h, lid_h):
    # The old canvas' centre, now lid_h lower on a taller canvas (y measured from the bottom).
    return {"Pivot": [0.5, round((canvas_h / 2) / (canvas_h + lid_h), 6)]}


def write(name, text):
    with open(os.path.join(BAGS, name), "w") as f:
        f.write(text)


def main():
    for name, (canvas, case, lining_spec, mask_spec, colours) in CASES.items():
        sprite, lid_h = open_case(name, canvas, case, lining_spec, colours)
        write(f"{name}.svg", sprite)
        write(f"{name}_inside.svg", inside_case(canvas, case, mask_spec, lid_h))
        write(f"{name}.svg.json", json.dumps(pivot(canvas[1], lid_h)) + "\n")


if __name__ == "__main__":
    main()
