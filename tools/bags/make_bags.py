#!/usr/bin/env python3
"""Writes every bag's open sprite, its inside mask and the sprite's pivot settings; for the bags
drawn here from scratch (the travel trunk, the hat box) also the closed lid, the dividers and,
for the trunk, the outline tool's source with the dividers where the art puts them.

An open bag is drawn as seen from above: the lid hinged open behind the case, the case with its
rim, zip and lining, the handle on its front edge and a soft shadow on the ground. The case keeps
the place it has on the canvas of the closed lid, so the pivot (a settings file next to the
sprite) sits on the case's centre and outlines, lids and levels keep their coordinates.
Run from anywhere; then tools/outline/trace_all.sh re-traces the bag outlines.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BAGS = os.path.join(HERE, "..", "..", "content", "Sprites", "Bags")
OUTLINE_SOURCES = os.path.join(HERE, "..", "outline", "bags")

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


def case_shell(x0, y0, w, h, r, colours):
    """The case: shell, its lower part a shade darker, outline, rim highlight."""
    shell, dark, light, _, _ = colours
    return "\n".join([
        rounded(x0, y0, w, h, r, fill=shell),
        rounded(x0, y0 + h * 0.55, w, h * 0.45, r, fill=dark, fill_opacity="0.16"),
        rounded(x0, y0, w, h, r, fill="none", stroke=dark, stroke_width=OUTLINE,
                stroke_linejoin="round"),
        rounded(x0 + r, y0 + 8, w - 2 * r, 6, 3, fill=light),
    ])


def open_case(name, canvas, case, lining_spec, colours):
    cw, ch = canvas
    w, h, r = case
    inset, lining_r = lining_spec
    _, dark, light, lining, edge = colours
    lid_h = round(h * 0.34)
    top = lid_h  # the case's top edge on the new canvas, less EDGE
    x0, y0 = EDGE, top + EDGE
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw}" height="{ch + lid_h}" '
             f'viewBox="0 0 {cw} {ch + lid_h}">']
    parts.append(shadow(x0, y0, w, h, r))
    parts.append(lid(x0, x0 + w, 4, y0 + min(r, 30), colours))
    # Where the lid's hinge meets the case: a little shade on the lid just above it.
    parts.append(rounded(x0 + r * 0.6, y0 - 10, w - r * 1.2, 10, 4, fill=dark, fill_opacity="0.25"))
    parts.append(case_shell(x0, y0, w, h, r, colours))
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


def svg(width, height, parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" '
            f'viewBox="0 0 {width:g} {height:g}">\n' + "\n".join(parts) + "\n</svg>\n")


def body_pivot(canvas_h, centre_y):
    # The body's centre, y measured from the bottom: outlines, lid and dividers sit around it.
    return {"Pivot": [0.5, round((canvas_h - centre_y) / canvas_h, 6)]}


# The travel trunk: a wide case with brass corners and rivets, a lid lined with crossed
# ribbons, leather straps over the closed lid, and two dividers making three compartments.
TRUNK = {"case": (500, 310, 30), "lining": (22, 14), "mask": (24.5, 11.5),
         "colours": ("#D98E4C", "#9A5A24", "#F2BE85", "#FFF1DE", "#EFCDA8"),
         "brass": ("#FFC93C", "#B88200", "#FFE79A"), "leather": ("#8A4E1E", "#5E3210"),
         "divider": 25}


def corner_caps(x0, y0, w, h, brass, reach=46, band=14):
    """Brass caps over the four corners, each an L that follows the rounded corner."""
    fill, dark, light = brass
    caps = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx = x0 if sx > 0 else x0 + w
        cy = y0 if sy > 0 else y0 + h
        r = TRUNK["case"][2]
        d = f"M {cx:g} {cy + sy * reach:g} L {cx:g} {cy + sy * r:g} "
        sweep = 1 if sx * sy > 0 else 0
        d += f"A {r} {r} 0 0 {sweep} {cx + sx * r:g} {cy:g} "
        d += (f"L {cx + sx * reach:g} {cy:g} L {cx + sx * reach:g} {cy + sy * band:g} "
              f"L {cx + sx * band:g} {cy + sy * band:g} L {cx + sx * band:g} {cy + sy * reach:g} Z")
        caps.append(f'  <path d="{d}" fill="{fill}" stroke="{dark}" stroke-width="4" '
                    f'stroke-linejoin="round"/>')
        caps.append(f'  <circle cx="{cx + sx * (band + 8) * 0.62:g}" '
                    f'cy="{cy + sy * (band + 8) * 0.62:g}" r="3.5" fill="{light}"/>')
    return caps


def rivets(xs, y, brass):
    fill, dark, _ = brass
    return [f'  <circle cx="{x:g}" cy="{y:g}" r="4" fill="{fill}" stroke="{dark}" '
            f'stroke-width="2"/>' for x in xs]


def trunk_case():
    w, h, r = TRUNK["case"]
    inset, lining_r = TRUNK["lining"]
    shell, dark, _, lining, edge = TRUNK["colours"]
    brass = TRUNK["brass"]
    leather, leather_dark = TRUNK["leather"]
    lid_h = round(h * 0.34)
    x0, y0 = EDGE, lid_h + EDGE
    cw, ch = w + 2 * EDGE, y0 + h + 34
    parts = [shadow(x0, y0, w, h, r)]
    # The lid, open behind the case: its inside lined, held by crossed ribbons.
    left, right, top, bottom = x0, x0 + w, 4, y0 + min(r, 30)
    li = round(w * 0.05)
    parts.append(f'  <path d="{trapezoid(left, right, top, bottom, li, 18)}" fill="{shell}" '
                 f'stroke="{dark}" stroke-width="{OUTLINE}" stroke-linejoin="round"/>')
    pl, pr, pt = left + 16, right - 16, top + 13
    parts.append(f'  <path d="{trapezoid(pl, pr, pt, bottom, li * 0.8, 12)}" fill="{lining}" '
                 f'stroke="{edge}" stroke-width="4" stroke-linejoin="round"/>')
    for xa, xb in ((pl + li + 24, pr - 34), (pr - li - 24, pl + 34)):
        parts.append(f'  <path d="M {xa:g} {pt + 8:g} L {xb:g} {bottom - 12:g}" stroke="{edge}" '
                     f'stroke-width="9" stroke-linecap="round"/>')
    parts.append(f'  <circle cx="{(pl + pr) / 2:g}" cy="{(pt + 8 + bottom - 12) / 2:g}" r="7" '
                 f'fill="{brass[0]}" stroke="{brass[1]}" stroke-width="2.5"/>')
    parts.append(rounded(x0 + r * 0.6, y0 - 10, w - r * 1.2, 10, 4, fill=dark, fill_opacity="0.25"))
    parts.append(case_shell(x0, y0, w, h, r, TRUNK["colours"]))
    # The rim: a wooden band studded with rivets along the front and back.
    zi = 11
    parts.append(rounded(x0 + zi, y0 + zi, w - 2 * zi, h - 2 * zi, max(r - zi, 6), fill="none",
                         stroke=dark, stroke_width="3", stroke_opacity="0.45",
                         stroke_linejoin="round"))
    # Along the front they leave room for the latches and the handle.
    parts += rivets([x0 + 70 + i * (w - 140) / 6 for i in range(7)], y0 + 11, brass)
    parts += rivets([x0 + w * f for f in (0.145, 0.31, 0.69, 0.855)], y0 + h - 11, brass)
    parts += corner_caps(x0, y0, w, h, brass)
    lx, ly, lw, lh = x0 + inset, y0 + inset, w - 2 * inset, h - 2 * inset
    parts.append(rounded(lx, ly, lw, lh, lining_r, fill=lining, stroke=edge, stroke_width="5",
                         stroke_linejoin="round"))
    parts.append(rounded(lx + lining_r * 0.6 + 4, ly + 5, lw - lining_r * 1.2 - 8, 9, 4.5,
                         fill=edge, fill_opacity="0.7"))
    # On the front edge: two brass latches and the leather handle between them.
    for cx in (x0 + w * 0.22, x0 + w * 0.78):
        parts.append(rounded(cx - 15, y0 + h - 14, 30, 30, 7, fill=brass[0], stroke=brass[1],
                             stroke_width="4", stroke_linejoin="round"))
        parts.append(f'  <circle cx="{cx:g}" cy="{y0 + h + 5:g}" r="4" fill="{brass[1]}"/>')
    hw = 120
    hx = x0 + (w - hw) / 2
    parts.append(rounded(hx, y0 + h - 4, hw, 22, 11, fill=leather, stroke=leather_dark,
                         stroke_width="6", stroke_linejoin="round"))
    parts.append(rounded(hx + 16, y0 + h + 2, hw - 32, 5, 2.5, fill="#FFFFFF",
                         fill_opacity="0.25"))
    for cx in (hx + 12, hx + hw - 12):
        parts.append(f'  <circle cx="{cx:g}" cy="{y0 + h + 7:g}" r="5" fill="{brass[0]}" '
                     f'stroke="{brass[1]}" stroke-width="2"/>')
    return svg(cw, ch, parts), (cw, ch), (x0, y0)


def trunk_inside(canvas, origin):
    w, h, _ = TRUNK["case"]
    inset, r = TRUNK["mask"]
    x0, y0 = origin
    return svg(*canvas, [rounded(x0 + inset, y0 + inset, w - 2 * inset, h - 2 * inset, r,
                                 fill="#000000")])


def trunk_lid():
    """The closed trunk: the same shell, two leather straps over it, brass corners and lock."""
    w, h, r = TRUNK["case"]
    _, dark, light, _, _ = TRUNK["colours"]
    brass = TRUNK["brass"]
    leather, leather_dark = TRUNK["leather"]
    x0 = y0 = EDGE
    parts = [case_shell(x0, y0, w, h, r, TRUNK["colours"])]
    # Two wooden slats across the lid.
    for y in (y0 + h * 0.33, y0 + h * 0.62):
        parts.append(rounded(x0 + 10, y, w - 20, 12, 6, fill=light, fill_opacity="0.55",
                             stroke=dark, stroke_width="2", stroke_opacity="0.3"))
    for cx in (x0 + w * 0.27, x0 + w * 0.73):
        parts.append(rounded(cx - 17, y0 + 4, 34, h - 8, 8, fill=leather, stroke=leather_dark,
                             stroke_width="4", stroke_linejoin="round"))
        parts.append(rounded(cx - 11, y0 + 12, 5, h - 24, 2.5, fill="#FFFFFF",
                             fill_opacity="0.18"))
        by = y0 + h * 0.74
        parts.append(rounded(cx - 22, by, 44, 30, 7, fill="none", stroke=brass[0],
                             stroke_width="7", stroke_linejoin="round"))
        parts.append(rounded(cx - 22, by, 44, 30, 7, fill="none", stroke=brass[1],
                             stroke_width="2", stroke_linejoin="round"))
    parts += corner_caps(x0, y0, w, h, brass)
    cx = x0 + w / 2
    parts.append(rounded(cx - 26, y0 + h - 52, 52, 40, 9, fill=brass[0], stroke=brass[1],
                         stroke_width="4", stroke_linejoin="round"))
    parts.append(f'  <circle cx="{cx:g}" cy="{y0 + h - 36:g}" r="5" fill="{brass[1]}"/>')
    parts.append(rounded(cx - 2.5, y0 + h - 34, 5, 12, 2.5, fill=brass[1]))
    return svg(w + 2 * EDGE, h + 2 * EDGE, parts)


def trunk_divider():
    """A board standing across the case, a little longer than the inside is deep."""
    _, h, _ = TRUNK["case"]
    _, dark, light, lining, edge = TRUNK["colours"]
    t = TRUNK["divider"]
    length = h - 2 * TRUNK["mask"][0] + 24
    cw, ch = t + 7, length + 12
    x, y = 3.5, 6
    return svg(cw, ch, [
        rounded(x, y, t, length, 8, fill=edge, stroke=dark, stroke_width="5",
                stroke_linejoin="round"),
        rounded(x + t / 2 - 4, y + 10, 8, length - 20, 4, fill=light),
        rounded(x - 1.5, y + length / 2 - 14, t + 3, 28, 6, fill=lining, stroke=dark,
                stroke_width="4", stroke_linejoin="round"),
    ])


def trunk_divider_offsets():
    """Where the two dividers stand, in units from the case's centre: three equal rooms."""
    w = TRUNK["case"][0] - 2 * TRUNK["mask"][0]
    t = TRUNK["divider"]
    room = (w - 2 * t) / 3
    return round((room + t) / 2 / 100, 4)


def write_trunk():
    sprite, canvas, origin = trunk_case()
    write("trunk_case.svg", sprite)
    write("trunk_case_inside.svg", trunk_inside(canvas, origin))
    write("trunk_case_lid.svg", trunk_lid())
    write("trunk_case_divider.svg", trunk_divider())
    centre = origin[1] + TRUNK["case"][1] / 2
    write("trunk_case.svg.json", json.dumps(body_pivot(canvas[1], centre)) + "\n")
    # The outline tool's source for the trunk, with the dividers where the art puts them.
    x = trunk_divider_offsets()
    dividers = ",\n".join(f'    {{"sprite": "Sprites/Bags/trunk_case_divider.svg", '
                          f'"position": [{side * x:g}, 0, 0]}}' for side in (-1, 1))
    with open(os.path.join(OUTLINE_SOURCES, "TrunkCase.json"), "w") as f:
        f.write('{\n  "sprite": "Sprites/Bags/trunk_case.svg",\n'
                '  "inside": "Sprites/Bags/trunk_case_inside.svg",\n'
                '  "coverSprite": "Sprites/Bags/trunk_case_lid.svg",\n'
                '  "coverOffset": [0, 0, 0],\n'
                f'  "dividers": [\n{dividers}\n  ]\n}}\n')


# The hat box: a round box, its lid leaning open behind it, the wall striped, and a ribbon
# tied in a bow at the front that crosses the closed lid.
HAT_BOX = {"radius": 170, "wall": 22, "mask": 24.5,
           "colours": ("#FFC83D", "#C98A00", "#FFE28A", "#FFF7DC", "#F4DDA0"),
           "ribbon": ("#FF5A7A", "#C8304F", "#FF9DB0")}


def attributes(attrs):
    return " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())


def circle(cx, cy, r, **attrs):
    return f'  <circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" {attributes(attrs)}/>'


def ellipse(cx, cy, rx, ry, **attrs):
    return f'  <ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" {attributes(attrs)}/>'


def path(d, **attrs):
    return f'  <path d="{d}" {attributes(attrs)}/>'


def lower_segment(cx, cy, r, chord_y, **attrs):
    """The part of a circle below the horizontal chord at chord_y."""
    half = math.sqrt(max(r * r - (chord_y - cy) ** 2, 0))
    return path(f"M {cx - half:g} {chord_y:g} A {r:g} {r:g} 0 0 0 {cx + half:g} {chord_y:g} Z",
                **attrs)


def round_shell(cx, cy, r, colours):
    """A round body: shell, its lower part a shade darker, outline, highlight along the top."""
    shell, dark, light, _, _ = colours
    arc = r - 12
    return "\n".join([
        circle(cx, cy, r, fill=shell),
        lower_segment(cx, cy, r, cy + r * 0.25, fill=dark, fill_opacity="0.16"),
        circle(cx, cy, r, fill="none", stroke=dark, stroke_width=OUTLINE),
        path(f"M {cx - arc * 0.6:g} {cy - arc * 0.8:g} A {arc:g} {arc:g} 0 0 1 "
             f"{cx + arc * 0.6:g} {cy - arc * 0.8:g}", fill="none", stroke=light,
             stroke_width="6", stroke_linecap="round"),
    ])


def bow(cx, cy, size, ribbon):
    """A ribbon bow: two loops, two tails and the knot, the right half mirrored."""
    fill, dark, light = ribbon
    s = size
    loop = (f"M {cx:g} {cy:g} C {cx - s * 0.5:g} {cy - s * 0.75:g} {cx - s * 1.25:g} "
            f"{cy - s * 0.45:g} {cx - s * 1.05:g} {cy + s * 0.1:g} C {cx - s * 0.9:g} "
            f"{cy + s * 0.45:g} {cx - s * 0.4:g} {cy + s * 0.3:g} {cx:g} {cy:g} Z")
    tail = (f"M {cx - s * 0.1:g} {cy:g} L {cx - s * 0.55:g} {cy + s * 0.95:g} L "
            f"{cx - s * 0.28:g} {cy + s * 0.82:g} L {cx - s * 0.15:g} {cy + s * 1.05:g} L "
            f"{cx + s * 0.08:g} {cy + s * 0.1:g} Z")
    gloss = (f"M {cx - s * 0.3:g} {cy - s * 0.22:g} C {cx - s * 0.6:g} {cy - s * 0.42:g} "
             f"{cx - s * 0.9:g} {cy - s * 0.3:g} {cx - s * 0.92:g} {cy - s * 0.05:g}")
    mirrors = [f"matrix({m} 0 0 1 {cx * (1 - m):g} 0)" for m in (1, -1)]
    parts = [path(tail, transform=m, fill=fill, stroke=dark, stroke_width="4",
                  stroke_linejoin="round") for m in mirrors]
    for m in mirrors:
        parts.append(path(loop, transform=m, fill=fill, stroke=dark, stroke_width="4",
                          stroke_linejoin="round"))
        parts.append(path(gloss, transform=m, fill="none", stroke=light, stroke_width="4",
                          stroke_linecap="round"))
    parts.append(rounded(cx - s * 0.22, cy - s * 0.25, s * 0.44, s * 0.5, s * 0.15, fill=fill,
                         stroke=dark, stroke_width="4", stroke_linejoin="round"))
    return parts


def hat_box():
    r = HAT_BOX["radius"]
    wall = HAT_BOX["wall"]
    shell, dark, light, lining, edge = HAT_BOX["colours"]
    ribbon = HAT_BOX["ribbon"]
    cw = 2 * r + 28
    cx = cw / 2
    lid_rx, lid_ry = r + 6, round(r * 0.46)
    top = 4 + lid_ry * 1.05  # the box's top edge: the lid rises above it
    cy = top + r
    ch = round(cy + r + 50)
    # A soft round shadow on the ground, a little below the box.
    parts = [circle(cx, cy + 12, r + s, fill="#1B2A3A", fill_opacity=f"{o:g}")
             for s, o in ((5, 0.05), (3, 0.06), (1, 0.08))]
    # The lid leans back behind the box: we see its inside, framed by its rim, and the
    # carrying cord lying loose in it.
    ly = 4 + lid_ry
    parts.append(ellipse(cx, ly, lid_rx, lid_ry, fill=shell, stroke=dark, stroke_width=OUTLINE))
    parts.append(ellipse(cx, ly + 4, lid_rx - 16, lid_ry - 13, fill=edge, stroke=dark,
                         stroke_width="3", stroke_opacity="0.35"))
    ends = (cx - lid_rx * 0.42, cx + lid_rx * 0.42)
    end_y = ly - lid_ry * 0.2
    cord = (f"M {ends[0]:g} {end_y:g} C {cx - lid_rx * 0.25:g} {ly - lid_ry * 0.8:g} "
            f"{cx + lid_rx * 0.25:g} {ly - lid_ry * 0.8:g} {ends[1]:g} {end_y:g}")
    for colour, width in ((ribbon[1], 11), (ribbon[0], 5)):
        parts.append(path(cord, fill="none", stroke=colour, stroke_width=width,
                          stroke_linecap="round"))
    for x in ends:
        parts.append(circle(x, end_y, 7, fill=light, stroke=dark, stroke_width="3"))
    parts.append(round_shell(cx, cy, r, HAT_BOX["colours"]))
    # The wall seen from above: a band striped all round.
    band = r - wall / 2 - 2
    for i in range(36):
        a = math.radians(i * 10 + 5)
        parts.append(path(f"M {cx + (band - 7) * math.cos(a):.2f} {cy + (band - 7) * math.sin(a):.2f} "
                          f"L {cx + (band + 5) * math.cos(a):.2f} {cy + (band + 5) * math.sin(a):.2f}",
                          stroke=light, stroke_width="5", stroke_linecap="round"))
    parts.append(circle(cx, cy, r - wall, fill=lining, stroke=edge, stroke_width="5"))
    # The shade that the wall casts into the box, along its back.
    inner = r - wall - 8
    parts.append(path(f"M {cx - inner * 0.72:g} {cy - inner * 0.62:g} A {inner:g} {inner:g} 0 0 1 "
                      f"{cx + inner * 0.72:g} {cy - inner * 0.62:g}", fill="none", stroke=edge,
                      stroke_width="9", stroke_linecap="round", stroke_opacity="0.7"))
    # The ribbon comes round the wall and is tied in a bow at the front.
    front = (f"M {cx - 70:g} {cy + r - 16:g} Q {cx:g} {cy + r + 14:g} {cx + 70:g} "
             f"{cy + r - 16:g}")
    for colour, width in ((ribbon[1], 16), (ribbon[0], 8)):
        parts.append(path(front, fill="none", stroke=colour, stroke_width=width,
                          stroke_linecap="round"))
    parts += bow(cx, cy + r, 40, ribbon)
    return svg(cw, ch, parts), (cw, ch), (cx, cy)


def hat_box_inside(canvas, centre):
    return svg(*canvas, [circle(*centre, HAT_BOX["radius"] - HAT_BOX["mask"], fill="#000000")])


def hat_box_lid():
    """The closed hat box: the lid a little wider than the box, the ribbon crossing it."""
    r = HAT_BOX["radius"] + 6
    dark = HAT_BOX["colours"][1]
    ribbon = HAT_BOX["ribbon"]
    size = 2 * r + 2 * EDGE
    c = size / 2
    parts = [round_shell(c, c, r, HAT_BOX["colours"]),
             circle(c, c, r - 16, fill="none", stroke=dark, stroke_width="3",
                    stroke_opacity="0.35")]
    for x, y, w, h in ((c - 15, c - r + 3, 30, 2 * r - 6), (c - r + 3, c - 15, 2 * r - 6, 30)):
        parts.append(rounded(x, y, w, h, 8, fill=ribbon[0], stroke=ribbon[1], stroke_width="4",
                             stroke_linejoin="round"))
    parts.append(rounded(c - 5, c - r + 14, 4, r - 50, 2, fill=ribbon[2]))
    parts += bow(c, c + 4, 66, ribbon)
    return svg(size, size, parts)


def write_hat_box():
    sprite, canvas, centre = hat_box()
    write("hat_box.svg", sprite)
    write("hat_box_inside.svg", hat_box_inside(canvas, centre))
    write("hat_box_lid.svg", hat_box_lid())
    write("hat_box.svg.json", json.dumps(body_pivot(canvas[1], centre[1])) + "\n")


# The backpack lies on its back with its front panel unzipped and folded open behind it: the
# flap's inside with its mesh pocket, the zip round the arch, the lining, the top handle and
# the shoulder straps showing at its sides. Its body keeps the place it has in the closed
# sprite, so the outline, the lid and the levels that use it keep their coordinates.
BACKPACK = {"colours": ("#FFA62B", "#C77700", "#FFCB7A", "#FFF2D9", "#F3D49A"),
            "canvas": (302, 394),  # the canvas the body was drawn on, before flap and straps
            "strap": "#E38A0E", "flap": 80, "side": 16}


def arch(left, right, start_y, rx, ry, side_end_y, bottom_y, dx, dy):
    """The backpack's shape: an arched top over straight sides and rounded bottom corners."""
    l, r = left + dx, right + dx
    return (f"M {l:g} {start_y + dy:g} A {rx:g} {ry:g} 0 0 1 {r:g} {start_y + dy:g} "
            f"L {r:g} {side_end_y + dy:g} Q {r:g} {bottom_y + dy:g} {240 + dx:g} "
            f"{bottom_y + dy:g} L {62 + dx:g} {bottom_y + dy:g} Q {l:g} {bottom_y + dy:g} "
            f"{l:g} {side_end_y + dy:g} Z")


def backpack():
    shell, dark, light, lining, edge = BACKPACK["colours"]
    dx, dy = BACKPACK["side"], BACKPACK["flap"]
    cw, ch = BACKPACK["canvas"][0] + 2 * dx, BACKPACK["canvas"][1] + dy
    parts = [shadow(6 + dx, 200 + dy, 290, 188, 56)]
    # The flap, folded back: its far edge rounded, its inside lined, a zipped mesh pocket.
    fl, fr, ftop = 14 + dx, 288 + dx, 4
    flap = (f"M {fl:g} {ftop + 70:g} A 137 70 0 0 1 {fr:g} {ftop + 70:g} L {fr:g} {240 + dy:g} "
            f"L {fl:g} {240 + dy:g} Z")
    inner = (f"M {fl + 13:g} {ftop + 76:g} A 124 60 0 0 1 {fr - 13:g} {ftop + 76:g} "
             f"L {fr - 13:g} {240 + dy:g} L {fl + 13:g} {240 + dy:g} Z")
    parts.append(path(flap, fill=shell, stroke=dark, stroke_width=OUTLINE,
                      stroke_linejoin="round"))
    parts.append(path(inner, fill=edge, stroke=dark, stroke_width="3", stroke_opacity="0.35",
                      stroke_linejoin="round"))
    px, pw, py, ph = 70 + dx, 162, ftop + 30, 44
    parts.append(rounded(px, py, pw, ph, 12, fill=lining, fill_opacity="0.6"))
    parts.append(rounded(px + 8, py + 6, pw - 16, 4, 2, fill=dark, fill_opacity="0.45"))
    parts.append(rounded(px + pw - 36, py + 2, 16, 14, 4, fill=light, stroke=dark,
                         stroke_width="3", stroke_linejoin="round"))
    # The shoulder straps, lying under the bag and showing past its sides, each with a buckle.
    for mirror in (1, -1):
        m = f"matrix({mirror} 0 0 1 {cw * (1 - mirror) / 2:g} 0)"
        strap = (f"M {40 + dx:g} {190 + dy:g} C {-16 + dx:g} {220 + dy:g} {-16 + dx:g} "
                 f"{330 + dy:g} {40 + dx:g} {376 + dy:g}")
        parts.append(path(strap, transform=m, fill="none", stroke=dark, stroke_width="20",
                          stroke_linecap="round"))
        parts.append(path(strap, transform=m, fill="none", stroke=BACKPACK["strap"],
                          stroke_width="11", stroke_linecap="round"))
        parts.append(rounded(-14 + dx, 300 + dy, 22, 14, 4, transform=m, fill=lining,
                             stroke=dark, stroke_width="4", stroke_linejoin="round"))
    # Where the flap meets the body: a little shade on the flap just above it.
    parts.append(path(arch(10, 292, 150, 141, 116, 160, 160, dx, dy - 10), fill=dark,
                      fill_opacity="0.2"))
    # The body: shell, its lower part a shade darker, outline, highlight along the arch.
    parts.append(path(arch(6, 296, 158, 145, 120, 332, 388, dx, dy), fill=shell))
    parts.append(rounded(6 + dx, 300 + dy, 290, 88, 56, fill=dark, fill_opacity="0.16"))
    parts.append(path(arch(6, 296, 158, 145, 120, 332, 388, dx, dy), fill="none", stroke=dark,
                      stroke_width=OUTLINE, stroke_linejoin="round"))
    parts.append(path(f"M {40 + dx:g} {140 + dy:g} A 118 98 0 0 1 {262 + dx:g} {140 + dy:g}",
                      fill="none", stroke=light, stroke_width="6", stroke_linecap="round"))
    # The zip running round the opening: a dark tape with a light track, and two pulls.
    zip_path = arch(18, 284, 161.6, 133, 111, 332, 376, dx, dy)
    parts.append(path(zip_path, fill="none", stroke=dark, stroke_width="5", stroke_opacity="0.5",
                      stroke_linejoin="round"))
    parts.append(path(zip_path, fill="none", stroke=light, stroke_width="1.5",
                      stroke_linejoin="round"))
    for x, y in ((232, 86), (250, 104)):
        parts.append(rounded(x + dx, y + dy, 12, 18, 4, fill=light, stroke=dark,
                             stroke_width="3", stroke_linejoin="round"))
    # The lining, with the shade that the rim casts into the bag, and the inner pocket.
    parts.append(path(arch(32, 270, 165.8, 119, 101.8, 332, 362, dx, dy), fill=lining,
                      stroke=edge, stroke_width="5", stroke_linejoin="round"))
    parts.append(path(f"M {67.5 + dx:g} {106.2 + dy:g} A 109 92.8 0 0 1 {234.5 + dx:g} "
                      f"{106.2 + dy:g}", fill="none", stroke=edge, stroke_width="9",
                      stroke_linecap="round", stroke_opacity="0.7"))
    parts.append(rounded(48 + dx, 266 + dy, 206, 80, 14, fill="none", stroke=edge,
                         stroke_width="4", stroke_linejoin="round"))
    parts.append(rounded(48 + dx, 266 + dy, 206, 10, 5, fill=edge))
    # The top handle, a padded loop lying over the folded flap.
    loop = (f"M {117 + dx:g} {46 + dy:g} C {121 + dx:g} {4 + dy:g} {181 + dx:g} {4 + dy:g} "
            f"{185 + dx:g} {46 + dy:g}")
    for colour, width in ((dark, 17), (shell, 7)):
        parts.append(path(loop, fill="none", stroke=colour, stroke_width=width,
                          stroke_linejoin="round", stroke_linecap="round"))
    return svg(cw, ch, parts), (cw, ch)


def backpack_inside(canvas):
    dx, dy = BACKPACK["side"], BACKPACK["flap"]
    return svg(*canvas, [path(arch(34.5, 267.5, 165.8, 116.5, 99.3, 332, 359.5, dx, dy),
                              fill="#000000")])


def write_backpack():
    sprite, canvas = backpack()
    write("backpack.svg", sprite)
    write("backpack_inside.svg", backpack_inside(canvas))
    # The pivot stays on the middle of the canvas the body was drawn on.
    centre = BACKPACK["flap"] + BACKPACK["canvas"][1] / 2
    write("backpack.svg.json", json.dumps(body_pivot(canvas[1], centre)) + "\n")


def write(name, text):
    with open(os.path.join(BAGS, name), "w") as f:
        f.write(text)


def main():
    for name, (canvas, case, lining_spec, mask_spec, colours) in CASES.items():
        sprite, lid_h = open_case(name, canvas, case, lining_spec, colours)
        write(f"{name}.svg", sprite)
        write(f"{name}_inside.svg", inside_case(canvas, case, mask_spec, lid_h))
        write(f"{name}.svg.json", json.dumps(pivot(canvas[1], lid_h)) + "\n")
    write_trunk()
    write_hat_box()
    write_backpack()


if __name__ == "__main__":
    main()
