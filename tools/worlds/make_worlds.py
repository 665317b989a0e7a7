#!/usr/bin/env python3
"""Writes the destination art: passport stickers, title labels, icons, home cards, the home and
levels backgrounds and the gameplay backdrops.

Each destination has one palette and one landmark drawing. The landmark is drawn once in the
sticker's frame (a 240 x 240 canvas whose picture is the circle of radius 88 around (120, 116))
and reused, moved and scaled, wherever the destination is shown, so every picture of a world
speaks the same language: flat shapes, a darker outline of the same hue, rounded joins.
The monochrome sticker is the colour one with every colour turned into the passport's grey.
Backgrounds and backdrops show the landmark as a pale silhouette in the theme's own tints, so
they never compete with what lies over them. Paris's stickers, labels, icon and card were
drawn before this script and stay as they are; its backgrounds come from here like the others.
Run from anywhere; the files land in content/Sprites/Worlds, UI and Backdrops.
"""
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content", "Sprites")

CX, CY, SKY_R = 120, 116, 88  # the sticker's picture circle


def attrs(**kw):
    return " ".join(f'{k.replace("_", "-")}="{v:g}"' if isinstance(v, (int, float)) else
                    f'{k.replace("_", "-")}="{v}"' for k, v in kw.items())


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def poly(points, **kw):
    d = "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"
    return el("path", d=d, **kw)


def ink(fill, line, width):
    """Fill with a darker outline of the same hue, joined round."""
    return dict(fill=fill, stroke=line, stroke_width=width, stroke_linejoin="round")


def circle_y(x, r=SKY_R, cx=CX, cy=CY, lower=True):
    dy = math.sqrt(max(r * r - (x - cx) ** 2, 0))
    return cy + dy if lower else cy - dy


def ground(top_left, top_right, bulge, fill):
    """The ground inside the picture circle: a soft hill edge above the circle's lower arc."""
    xl = CX - math.sqrt(SKY_R ** 2 - (top_left - CY) ** 2)
    xr = CX + math.sqrt(SKY_R ** 2 - (top_right - CY) ** 2)
    pts = [(xl + (xr - xl) * t, top_left + (top_right - top_left) * t - bulge * math.sin(math.pi * t))
           for t in (i / 24 for i in range(25))]
    a0 = math.atan2(top_right - CY, xr - CX)
    a1 = math.atan2(top_left - CY, xl - CX)
    pts += [(CX + SKY_R * math.cos(a), CY + SKY_R * math.sin(a))
            for a in (a0 + (a1 - a0) * i / 24 for i in range(1, 24))]
    return poly(pts, fill=fill)


def cloud(x, y, s, opacity=0.9):
    return (f'<g fill="#FFFFFF" fill-opacity="{opacity:g}">'
            + el("ellipse", cx=x, cy=y, rx=26 * s, ry=9 * s)
            + el("ellipse", cx=x + 8 * s, cy=y - 6 * s, rx=15 * s, ry=10 * s) + "</g>")


# ---------------------------------------------------------------------------------------------
# Landmarks, drawn in the sticker's frame. `w` is the outline width, so a small copy can ask for a
# heavier line that stays visible.

def big_ben(w, x=86):
    stone, stone_dark, slate, slate_dark = "#E9BE6E", "#A8772E", "#5C7394", "#3A4D6B"
    left, right = x - 15, x + 15
    parts = [
        # The shaft with its long panels.
        el("rect", x=left, y=100, width=30, height=80, rx=3, **ink(stone, stone_dark, w)),
        *(el("rect", x=px, y=108, width=4, height=64, rx=2, fill=stone_dark, fill_opacity=0.45)
          for px in (left + 6, x - 2, right - 10)),
        # The belfry and its arches above the clock.
        el("rect", x=left + 1, y=58, width=28, height=14, rx=2, **ink(stone, stone_dark, w)),
        *(el("rect", x=px, y=61, width=5, height=9, rx=2.5, fill=stone_dark, fill_opacity=0.7)
          for px in (left + 5, x - 2.5, right - 10)),
        # The spire.
        poly([(left - 1, 59), (x, 28), (right + 1, 59)], **ink(slate, slate_dark, w)),
        el("rect", x=x - 1.5, y=22, width=3, height=10, rx=1.5, fill=slate_dark),
        # The clock stage, wider than the shaft, with its face.
        el("rect", x=left - 4, y=70, width=38, height=32, rx=4, **ink("#F3CF86", stone_dark, w)),
        el("circle", cx=x, cy=86, r=12, **ink("#FFF9E8", stone_dark, w * 0.8)),
        el("path", d=f"M {x} 86 L {x} 78 M {x} 86 L {x + 6} 89", stroke="#3A4D6B",
           stroke_width=2.4, stroke_linecap="round", fill="none"),
    ]
    return "\n".join(parts)


def double_decker(w, x=122, y=132):
    red, red_dark, glass = "#EE4B43", "#A9261F", "#DFF1FF"
    width, height = 58, 40
    parts = [
        el("rect", x=x, y=y, width=width, height=height, rx=9, **ink(red, red_dark, w)),
        *(el("rect", x=x + 6 + i * 13, y=y + 6, width=9, height=9, rx=2.5, fill=glass)
          for i in range(4)),
        el("rect", x=x, y=y + 19, width=width, height=3, fill="#FFFFFF", fill_opacity=0.75),
        *(el("rect", x=x + 6 + i * 13, y=y + 25, width=9, height=8, rx=2.5, fill=glass)
          for i in range(3)),
        el("rect", x=x + width - 12, y=y + 25, width=7, height=14, rx=2, fill=red_dark,
           fill_opacity=0.6),
        *(el("circle", cx=x + cx, cy=y + height, r=6.5, **ink("#3B4150", "#22262F", w * 0.6))
          for cx in (13, width - 13)),
        *(el("circle", cx=x + cx, cy=y + height, r=2.4, fill="#C6CCD8") for cx in (13, width - 13)),
    ]
    return "\n".join(parts)


def colosseum(w, left=54, right=186, base=170):
    stone, stone_dark = "#F1BE78", "#B67A38"
    tiers = (base - 22, base - 44, base - 66, base - 82)  # tops of the three arcades and the attic
    mid, half = (left + right) / 2, (right - left) / 2

    def sag(x):
        # The oval seen from a little above: its rings dip towards the middle of the front.
        return 7 * (1 - ((x - mid) / half) ** 2)

    def top(x):
        # The outer wall stands whole on the left and has fallen away in steps on the right.
        if x < left + (right - left) * 0.62:
            return tiers[3]
        if x < left + (right - left) * 0.8:
            return tiers[2]
        return tiers[1]

    xs = [left + (right - left) * i / 44 for i in range(45)]
    outline = [(left, base + sag(left))]
    for x0, x1 in zip(xs, xs[1:]):
        outline += [(x0, top((x0 + x1) / 2) + sag(x0)), (x1, top((x0 + x1) / 2) + sag(x1))]
    outline += [(x, base + sag(x)) for x in reversed(xs)]
    parts = [poly(outline, **ink(stone, stone_dark, w))]
    for i, tier_top in enumerate(tiers[:3]):
        bottom = base if i == 0 else tiers[i - 1]
        band = [(x, bottom - 2 + sag(x)) for x in xs] + [(x, bottom + 1 + sag(x)) for x in reversed(xs)]
        parts.append(poly(band, fill=stone_dark, fill_opacity=0.55))
        x = left + 6
        while x + 10 <= right - 4:
            if top(x + 5) <= tier_top:
                parts.append(el("rect", x=x, y=tier_top + 5 + sag(x + 5), width=10,
                                height=bottom - tier_top - 8, rx=5, fill=stone_dark, fill_opacity=0.8))
            x += 15
    x = left + 9
    while x + 6 <= left + (right - left) * 0.62:
        parts.append(el("rect", x=x, y=tiers[3] + 5 + sag(x + 3), width=6, height=6, rx=1.5,
                        fill=stone_dark, fill_opacity=0.6))
        x += 15
    return "\n".join(parts)


def cypress(x, base, h, w):
    green, green_dark = "#4FA85A", "#2F7A3C"
    return el("path", d=f"M {x} {base} C {x - 11} {base - h * 0.4} {x - 6} {base - h * 0.8} {x} {base - h} "
                        f"C {x + 6} {base - h * 0.8} {x + 11} {base - h * 0.4} {x} {base} Z",
              **ink(green, green_dark, w))


def fuji(w):
    rock, rock_dark = "#7196DC", "#4A6DB4"
    parts = [
        el("path", d="M 34 168 C 66 140 92 98 110 66 Q 120 60 130 66 C 148 98 174 140 206 168 Z",
           **ink(rock, rock_dark, w)),
        el("path", d="M 95 90 C 102 80 106 72 110 66 Q 120 60 130 66 C 134 72 138 80 145 90 "
                     "L 137 96 L 129 88 L 120 98 L 111 88 L 103 96 Z",
           **ink("#FFFFFF", "#B9C9EA", w * 0.7)),
    ]
    return "\n".join(parts)


def torii(w, x=120, top=98, base=182, span=100):
    red, red_dark, black = "#EE4B3F", "#A8261F", "#3B3A48"
    half = span / 2
    parts = [
        # The two pillars, leaning in a little.
        *(poly([(x + s * (half - 22), top + 14), (x + s * (half - 12), top + 14),
                (x + s * (half - 9), base), (x + s * (half - 21), base)], **ink(red, red_dark, w))
          for s in (-1, 1)),
        # The lower beam and the short post between the beams.
        el("rect", x=x - half + 8, y=top + 26, width=span - 16, height=8, rx=2, **ink(red, red_dark, w)),
        el("rect", x=x - 4, y=top + 12, width=8, height=16, fill=red, stroke=red_dark, stroke_width=w * 0.7),
        # The top beam with its upturned ends, capped in black.
        el("path", d=f"M {x - half - 6} {top - 4} Q {x} {top + 8} {x + half + 6} {top - 4} "
                     f"L {x + half + 2} {top + 8} Q {x} {top + 18} {x - half - 2} {top + 8} Z",
           **ink(red, red_dark, w)),
        el("path", d=f"M {x - half - 8} {top - 6} Q {x} {top + 5} {x + half + 8} {top - 6} "
                     f"L {x + half + 6} {top - 1} Q {x} {top + 10} {x - half - 6} {top - 1} Z",
           **ink(black, "#22212B", w * 0.6)),
    ]
    return "\n".join(parts)


def blossoms(x, y, s):
    petals = [(0, 0, 7), (10, -4, 6), (-9, 5, 6), (6, 9, 5), (18, 4, 5)]
    return "\n".join(el("circle", cx=x + dx * s, cy=y + dy * s, r=r * s, **ink("#FFC2D4", "#E78AA6", 2))
                     for dx, dy, r in petals)


def eiffel(w):
    """The tower as the Paris card draws it, in the card's frame (560 x 400)."""
    return "\n".join([
        el("path", d="M184 372 C230 282 256 162 269 72 L274 40 L286 40 L291 72 C304 162 330 282 376 372 "
                     "L338 372 C320 316 240 316 222 372 Z", **ink("#6A5C8E", "#4A3F6B", w)),
        el("rect", x=222, y=212, width=116, height=16, rx=6, **ink("#6A5C8E", "#4A3F6B", w)),
        el("rect", x=244, y=122, width=72, height=13, rx=5, **ink("#6A5C8E", "#4A3F6B", w)),
        el("rect", x=277, y=16, width=6, height=30, rx=3, fill="#4A3F6B"),
    ])


MOON_CY, MOON_R = 250, 150  # the Moon's ground is the top of this big circle


def moon_ground(w, crater_scale=1.0):
    """The curved lunar surface inside the picture circle, with craters."""
    grey, grey_dark = "#DADDEA", "#9AA0BA"
    # Where the surface meets the picture circle.
    y = (SKY_R ** 2 - MOON_R ** 2 + MOON_CY ** 2 - CY ** 2) / (2 * (MOON_CY - CY))
    dx = math.sqrt(SKY_R ** 2 - (y - CY) ** 2)
    a_left = math.atan2(y - MOON_CY, -dx)
    a_right = math.atan2(y - MOON_CY, dx)
    pts = [(CX + MOON_R * math.cos(a), MOON_CY + MOON_R * math.sin(a))
           for a in (a_left + (a_right - a_left) * i / 30 for i in range(31))]
    b_right = math.atan2(y - CY, dx)
    b_left = math.atan2(y - CY, -dx)
    pts += [(CX + SKY_R * math.cos(a), CY + SKY_R * math.sin(a))
            for a in (b_right + (b_left - b_right) * i / 30 for i in range(1, 30))]
    parts = [poly(pts, **ink(grey, grey_dark, w))]
    for cx, cy, r in ((78, 142, 13), (120, 128, 9), (152, 158, 16), (100, 176, 10), (176, 136, 7)):
        r *= crater_scale
        parts.append(el("ellipse", cx=cx, cy=cy, rx=r, ry=r * 0.55, fill="#BCC1D4",
                        stroke=grey_dark, stroke_width=w * 0.6))
        parts.append(el("ellipse", cx=cx, cy=cy + r * 0.18, rx=r * 0.7, ry=r * 0.3, fill="#AAB0C6"))
    return "\n".join(parts)


def flag(w, x=138, base=106):
    pole = el("rect", x=x - 2, y=base - 50, width=4, height=52, rx=2, fill="#8A90A8")
    cloth = el("path", d=f"M {x + 2} {base - 48} Q {x + 16} {base - 54} {x + 38} {base - 46} "
                         f"L {x + 38} {base - 24} Q {x + 16} {base - 32} {x + 2} {base - 26} Z",
               **ink("#FF7A6B", "#C8463A", w))
    star = el("path", d=star_path(x + 20, base - 37, 6.5, 2.8), fill="#FFFFFF")
    return "\n".join([pole, cloth, star])


def star_path(x, y, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return "M " + " L ".join(f"{px:.1f} {py:.1f}" for px, py in pts) + " Z"


def earth(x, y, r, w):
    return "\n".join([
        el("circle", cx=x, cy=y, r=r, **ink("#4FA6FF", "#2C74C9", w)),
        el("path", d=f"M {x - r * 0.6} {y - r * 0.3} Q {x - r * 0.1} {y - r * 0.8} {x + r * 0.2} {y - r * 0.2} "
                     f"Q {x - r * 0.1} {y + r * 0.3} {x - r * 0.6} {y - r * 0.3} Z", fill="#6FD07A"),
        el("path", d=f"M {x + r * 0.1} {y + r * 0.5} Q {x + r * 0.6} {y + r * 0.1} {x + r * 0.7} {y + r * 0.4} "
                     f"Q {x + r * 0.5} {y + r * 0.8} {x + r * 0.1} {y + r * 0.5} Z", fill="#6FD07A"),
    ])


def stars(points, scale=1.0):
    return "\n".join(el("path", d=star_path(x, y, r * scale, r * scale * 0.4, 4), fill="#FFFFFF",
                        fill_opacity=o) for x, y, r, o in points)


# ---------------------------------------------------------------------------------------------
# One entry per destination: the accent ramp of its stickers and labels and its pictures.
#   shadow, ring, light: the sticker's rim (its shade, its colour, its inner band);
#   label: the bright face of the full title label (the rim colour is its border);
#   icon: fill and border of the round icon.

# theme: the pale gradient of the menus and backdrops (top, middle, bottom), the silhouette tint,
# the ground band and the roofs of its skyline.

WORLDS = {
    "paris": dict(
        theme=dict(sky=("#F9D9E3", "#FDEBEE", "#FFF6EA"), shade="#F3D0DB", ground="#F8E1D6",
                   roofs="gable"),
        landmark=lambda w: eiffel(w), landmark_box=(280, 16, 372, 192),
    ),
    "london": dict(
        shadow="#1D4F9E", ring="#2B67C9", light="#A9C8F4", label="#5D9BFF",
        icon=("#BFE0FF", "#2B67C9"),
        sticker=lambda w: "\n".join([
            el("circle", cx=CX, cy=CY, r=SKY_R, fill="#CBE6FF"),
            cloud(150, 62, 1.1), cloud(62, 92, 0.8),
            ground(166, 168, 8, "#8BD07A"),
            big_ben(w), double_decker(w)]),
        icon_art=lambda w: big_ben(w, x=120),
        icon_frame=(120, 102, 0.52),
        theme=dict(sky=("#D8E8F8", "#E9F2FB", "#F6F9FD"), shade="#CCDDF0", ground="#E1EBF6",
                   roofs="flat"),
        landmark=lambda w: big_ben(w, x=120), landmark_box=(120, 22, 180, 40),
        card=lambda w: "\n".join([cloud(150, 62, 1.1), cloud(62, 92, 0.8), big_ben(w, x=96),
                                   double_decker(w, x=126, y=140)]),
        card_frame=(120, 106, 2.3), card_sky=("#9FCBF2", "#E2F0FC"),
    ),
    "rome": dict(
        shadow="#BF5A12", ring="#E4741E", light="#FFC993", label="#FFA557",
        icon=("#FFE3A8", "#E4741E"),
        sticker=lambda w: "\n".join([
            el("circle", cx=CX, cy=CY, r=SKY_R, fill="#CDEBFF"),
            el("circle", cx=160, cy=64, r=16, fill="#FFD95A"),
            cloud(74, 70, 0.9),
            ground(160, 162, 6, "#9AD27D"),
            cypress(46, 170, 56, w), colosseum(w), cypress(196, 168, 48, w)]),
        icon_art=lambda w: colosseum(w),
        icon_frame=(120, 130, 0.62),
        theme=dict(sky=("#FBE3C8", "#FDEEDD", "#FFF8EC"), shade="#F4D6B6", ground="#F8E6CF",
                   roofs="dome"),
        landmark=lambda w: colosseum(w), landmark_box=(120, 88, 170, 132),
        card=lambda w: "\n".join([el("circle", cx=176, cy=52, r=16, fill="#FFD95A"), cloud(70, 60, 0.9),
                                   cypress(40, 172, 60, w), colosseum(w), cypress(200, 172, 52, w)]),
        card_frame=(120, 104, 2.2), card_sky=("#9ED6F5", "#E6F5FC"),
    ),
    "tokyo": dict(
        shadow="#B32A2C", ring="#DE3E3E", light="#FFB0A8", label="#FF7470",
        icon=("#FFE1DD", "#DE3E3E"),
        sticker=lambda w: "\n".join([
            el("circle", cx=CX, cy=CY, r=SKY_R, fill="#D6ECFF"),
            el("circle", cx=162, cy=64, r=17, fill="#FF8A7A"),
            fuji(w),
            ground(166, 164, 6, "#8DCF7E"),
            torii(w), blossoms(52, 86, 1.0), blossoms(178, 112, 0.8)]),
        icon_art=lambda w: fuji(w) + "\n" + torii(w),
        icon_frame=(120, 124, 0.52),
        theme=dict(sky=("#FFE0D6", "#FFEDE6", "#FFF8F1"), shade="#F8D2C6", ground="#FBE6DB",
                   roofs="pagoda"),
        landmark=lambda w: fuji(w) + "\n" + torii(w), landmark_box=(120, 62, 182, 172),
        card=lambda w: "\n".join([el("circle", cx=170, cy=58, r=17, fill="#FF8A7A"), fuji(w), torii(w),
                                   blossoms(44, 72, 1.2), blossoms(186, 100, 1.0)]),
        card_frame=(120, 116, 2.1), card_sky=("#A9D8F7", "#FCE9EC"),
    ),
    "moon": dict(
        shadow="#4A2FA6", ring="#6B4BD8", light="#C4B4FF", label="#9B85FF",
        icon=("#3A3290", "#6B4BD8"),
        sticker=lambda w: "\n".join([
            el("circle", cx=CX, cy=CY, r=SKY_R, fill="#2F2C73"),
            stars([(150, 50, 5, 0.9), (186, 84, 4, 0.8), (100, 46, 3.5, 0.7), (54, 110, 4, 0.8),
                   (176, 110, 3, 0.6), (126, 70, 3, 0.6)]),
            earth(74, 72, 17, w),
            flag(w), moon_ground(w)]),
        icon_art=lambda w: "\n".join([
            stars([(78, 74, 6, 0.9), (166, 62, 5, 0.8), (100, 46, 4, 0.7)]), flag(w), moon_ground(w)]),
        icon_frame=(120, 116, 0.6),
        theme=dict(sky=("#E2DCF8", "#EEEAFB", "#F8F6FE"), shade="#D7CFF2", ground="#E9E5F7",
                   roofs="craters"),
        landmark=lambda w: flag(w, x=104, base=150) + "\n" + el(
            "path", d="M 50 190 Q 60 150 104 146 Q 150 142 190 190 Z", fill="#DADDEA"),
        landmark_box=(120, 98, 190, 140),
        card=lambda w: "\n".join([
            stars([(150, 40, 5, 0.9), (200, 80, 4, 0.8), (96, 34, 3.5, 0.7), (30, 100, 4, 0.8),
                   (176, 110, 3, 0.6), (126, 66, 3, 0.6)]),
            earth(60, 62, 18, w), flag(w, x=134, base=124),
            el("ellipse", cx=120, cy=250, rx=190, ry=130, **ink("#DADDEA", "#9AA0BA", w)),
            *(el("ellipse", cx=cx, cy=cy, rx=r, ry=r * 0.45, fill="#BCC1D4", stroke="#9AA0BA",
                 stroke_width=w * 0.6) for cx, cy, r in ((60, 150, 16), (118, 140, 10), (176, 160, 20),
                                                          (96, 178, 12), (220, 140, 9)))]),
        card_frame=(120, 100, 2.3), card_sky=("#2B2870", "#4C3F9E"),
    ),
}

STICKER_OUTLINE = 3


def mono(colour):
    """The passport's grey for a colour: lighter colours give lighter greys, slightly blue."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    lum = (0.299 * r + 0.587 * g + 0.114 * b) / 255
    grey = round(0x9C + lum * (0xEC - 0x9C))
    return f"#{grey - 6:02X}{grey:02X}{min(grey + 10, 255):02X}"


def to_mono(svg):
    out, i = [], 0
    while True:
        j = svg.find('"#', i)
        if j < 0:
            out.append(svg[i:])
            return "".join(out)
        out.append(svg[i:j + 1])
        out.append(mono(svg[j + 1:j + 8]))
        i = j + 8


def document(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def sticker(world, monochrome):
    rim = "\n".join([
        el("circle", cx=CX, cy=124, r=112, fill=world["shadow"]),
        el("circle", cx=CX, cy=CY, r=112, fill=world["ring"]),
        el("circle", cx=CX, cy=CY, r=104, fill=world["light"]),
    ])
    picture = world["sticker"](STICKER_OUTLINE)
    stitch = el("circle", cx=CX, cy=CY, r=96, fill="none", stroke=world["ring"], stroke_width=4,
                stroke_dasharray="10 8", stroke_opacity=0.55)
    if monochrome:
        rim = "\n".join([el("circle", cx=CX, cy=124, r=112, fill="#8A919F"),
                         el("circle", cx=CX, cy=CY, r=112, fill="#8D94A3"),
                         el("circle", cx=CX, cy=CY, r=104, fill="#D5D9E0")])
        picture = to_mono(picture)
        stitch = stitch.replace(world["ring"], "#8D94A3")
    return document(240, 240, "\n".join([rim, picture, stitch]))


def title_label(border, face):
    return document(640, 150, "\n".join([
        el("path", d="M8 40 L70 40 L70 132 L8 132 L34 86 Z", fill=border),
        el("path", d="M632 40 L570 40 L570 132 L632 132 L606 86 Z", fill=border),
        el("rect", x=44, y=14, width=552, height=122, rx=40, fill=border),
        el("rect", x=50, y=18, width=540, height=108, rx=36, fill=face),
        el("rect", x=80, y=28, width=480, height=20, rx=10, fill="#FFFFFF", fill_opacity=0.35),
    ]))


def icon(world):
    fill, border = world["icon"]
    cx, cy, scale = world["icon_frame"]
    # The landmark's centre (cx, cy) in the sticker frame lands on the icon's centre.
    art = world["icon_art"](STICKER_OUTLINE / scale * 1.2)
    return document(120, 120, "\n".join([
        el("circle", cx=60, cy=60, r=54, fill=fill, stroke=border, stroke_width=7),
        f'<g transform="translate({60 - cx * scale:g} {60 - cy * scale:g}) scale({scale:g})">',
        art, "</g>"]))


def pale(svg, colour):
    """The drawing in tints of one pale colour: its darker parts a shade deeper, its lighter
    parts a shade lighter, so its shape and a hint of its details stay readable."""
    deep = darker(colour, 0.05)
    light = lighter(colour, 0.45)

    def tint(match):
        r, g, b = (int(match.group(2)[i:i + 2], 16) for i in (0, 2, 4))
        lum = (0.299 * r + 0.587 * g + 0.114 * b) / 255
        return f'{match.group(1)}="{mix(deep, light, lum)}"'

    return re.sub(r'(fill|stroke)="#([0-9A-Fa-f]{6})"', tint, svg)


def faded(svg, amount):
    """The drawing with every colour moved `amount` of the way to white."""
    return re.sub(r'(fill|stroke)="(#[0-9A-Fa-f]{6})"',
                  lambda m: f'{m.group(1)}="{lighter(m.group(2), amount)}"', svg)


def channels(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


def mix(a, b, t):
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(channels(a), channels(b)))


def darker(colour, amount):
    return mix(colour, "#000000", amount)


def placed(svg, x, y, scale, box_centre=(CX, CY)):
    """A drawing of the sticker frame moved so that `box_centre` lands on (x, y), scaled."""
    cx, cy = box_centre
    return (f'<g transform="translate({x - cx * scale:g} {y - cy * scale:g}) scale({scale:g})">\n'
            f"{svg}\n</g>")


def bezier(points, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = points
    u = 1 - t
    return (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
            u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)


def standing(world, colour, right, ground_y, max_width, max_height):
    """The landmark in pale tints standing on `ground_y`, its right side at `right`, as large as
    the two limits let it be. landmark_box gives its centre line, its top, its foot and its
    width in the frame it is drawn in."""
    cx, top, foot, size = world["landmark_box"]
    scale = min(max_width / size, max_height / (foot - top))
    return placed(pale(world["landmark"](3), colour), right - size * scale / 2, ground_y, scale,
                  (cx, foot))


def gradient(name, stops, height):
    offsets = (0, 0.55, 1) if len(stops) == 3 else (0, 1)
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="{height}" '
            f'gradientUnits="userSpaceOnUse">'
            + "".join(f'<stop offset="{o:g}" stop-color="{c}"/>' for o, c in zip(offsets, stops))
            + "</linearGradient></defs>")


def roof(kind, x, top, width):
    """The top of one skyline building, standing on `top`."""
    mid = x + width / 2
    if kind == "gable":
        return f"M{x:g} {top + 2:g} L{mid:g} {top - 42:g} L{x + width:g} {top + 2:g} Z"
    if kind == "dome":
        return (f"M{x + 8:g} {top + 2:g} Q{x + 8:g} {top - 52:g} {mid:g} {top - 56:g} "
                f"Q{x + width - 8:g} {top - 52:g} {x + width - 8:g} {top + 2:g} Z")
    if kind == "pagoda":
        return (f"M{x - 14:g} {top + 4:g} Q{mid:g} {top - 18:g} {x + width + 14:g} {top + 4:g} "
                f"L{x + width - 10:g} {top - 10:g} L{mid + 6:g} {top - 44:g} L{mid - 6:g} {top - 44:g} "
                f"L{x + 10:g} {top - 10:g} Z")
    if kind == "flat":
        return (f"M{x + width * 0.62:g} {top + 2:g} L{x + width * 0.62:g} {top - 34:g} "
                f"L{x + width * 0.82:g} {top - 34:g} L{x + width * 0.82:g} {top + 2:g} Z")
    return ""


def skyline(theme, width, base, rise, colour):
    """A row of soft buildings (rocks on the Moon) along the bottom, tops varying by `rise`."""
    if theme["roofs"] == "craters":
        pts = " ".join(f"Q{x + 60:g} {base - rise * (0.6 + 0.4 * math.sin(x * 0.013)):g} {x + 120:g} "
                       f"{base - rise * 0.3:g}" for x in range(-120, width + 120, 120))
        return (f'<path d="M-120 {base + 400:g} L-120 {base - rise * 0.3:g} {pts} '
                f'L{width + 240:g} {base + 400:g} Z" fill="{colour}"/>')
    shapes = []
    heights = (0.55, 0.85, 0.65, 1.0, 0.75, 0.6, 0.9, 0.7, 0.95, 0.6, 0.8, 0.5)
    step = 94
    for i, x in enumerate(range(-20, width + 40, step)):
        top = base - rise * heights[i % len(heights)]
        shapes.append(el("rect", x=x, y=top, width=100, height=base - top + 400, rx=10))
        shapes.append(f'<path d="{roof(theme["roofs"], x, top, 100)}"/>')
    return f'<g fill="{colour}">' + "".join(shapes) + "</g>"


def soft_clouds(points, opacity=0.75):
    return (f'<g fill="#FFFFFF" fill-opacity="{opacity:g}">'
            + "".join(el("ellipse", cx=x, cy=y, rx=rx, ry=rx * 0.3) +
                      el("ellipse", cx=x + rx * 0.4, cy=y - rx * 0.2, rx=rx * 0.6, ry=rx * 0.38)
                      for x, y, rx in points) + "</g>")


def soft_sky(world, points, opacity=0.75):
    """Clouds at these places (x, y, width); over the Moon, a few faint stars instead."""
    if world is not WORLDS["moon"]:
        return soft_clouds(points, opacity)
    return "".join(stars([(x + dx * size, y + dy * size, r, opacity) for x, y, size in points
                          for dx, dy, r in ((0, 0, 16), (0.6, -0.4, 10), (-0.5, 0.3, 8))]))


def lighter(colour, amount):
    return mix(colour, "#FFFFFF", amount)


def menu_background(world, skyline_base):
    """A home or levels screen: the gradient, a soft sun, clouds, the skyline and a tall pale
    landmark on the right. Everything that matters lies in the middle 75 % of its height and
    the middle 82 % of its width, which every screen shape from 3:4 to 9:19.5 shows."""
    theme = world["theme"]
    width, height = 1080, 1920
    landmark = standing(world, theme["shade"], 980, skyline_base + 20, 420, 700)
    return document(width, height, "\n".join([
        gradient("sky", theme["sky"], height),
        el("rect", width=width, height=height, fill="url(#sky)"),
        # A soft sun; over the Moon, the Earth in faded colours.
        faded(earth(250, 360, 110, 6), 0.55) if world is WORLDS["moon"] else
        el("circle", cx=250, cy=360, r=110, fill=lighter(theme["sky"][0], 0.6), fill_opacity=0.8),
        soft_sky(world, [(230, 560, 150), (860, 780, 170), (160, 1140, 120), (960, 1260, 130)]),
        skyline(theme, width, skyline_base, 260, lighter(theme["shade"], 0.25)),
        landmark,
        el("rect", x=0, y=skyline_base + 90, width=width, height=height, fill=theme["ground"]),
    ]))


def backdrop(world):
    """What lies behind the board: the destination in pale tints far away, a flight path
    across the sky and a pile of suitcases waiting at the kerb, faint enough that the bags and
    items stand out. The town stands on a line above the tray of controls that every screen
    shape keeps along its bottom."""
    theme = world["theme"]
    width, height = 1080, 1920
    base = 1440
    shade = theme["shade"]
    landmark = standing(world, lighter(shade, 0.2), 980, base + 30, 360, 520)
    cases = "".join([
        el("rect", x=120, y=base - 100, width=190, height=130, rx=24),
        el("rect", x=150, y=base - 190, width=140, height=96, rx=20),
        # The top case's handle: two posts and a grip.
        el("rect", x=196, y=base - 218, width=10, height=30, rx=5),
        el("rect", x=234, y=base - 218, width=10, height=30, rx=5),
        el("rect", x=196, y=base - 222, width=48, height=10, rx=5),
    ])
    # The flight path is a row of dots rather than a dashed line: flat fills only.
    curve = ((60, 330), (300, 180), (620, 420), (980, 240))
    dots = "".join(el("circle", cx=x, cy=y, r=5) for x, y in
                   (bezier(curve, i / 28) for i in range(27)))
    path = f'<g fill="#FFFFFF" fill-opacity="0.85">{dots}</g>'
    plane = (f'<g transform="translate(980 240) rotate(-24)" fill="#FFFFFF" fill-opacity="0.9">'
             + el("rect", x=-46, y=-9, width=92, height=18, rx=9)
             + '<path d="M -8 -6 L -30 -46 L -14 -46 L 20 -6 Z"/><path d="M -8 6 L -30 46 L -14 46 L 20 6 Z"/>'
             + '<path d="M -40 -4 L -52 -24 L -42 -24 L -30 -4 Z"/></g>')
    return document(width, height, "\n".join([
        gradient("sky", theme["sky"], height),
        el("rect", width=width, height=height, fill="url(#sky)"),
        soft_sky(world, [(250, 470, 110), (760, 560, 130), (180, 1260, 90), (900, 1180, 100)], 0.6),
        path, plane,
        skyline(theme, width, base, 150, lighter(shade, 0.45)),
        landmark,
        el("rect", x=0, y=base + 40, width=width, height=height, fill=theme["ground"]),
        f'<g fill="{lighter(shade, 0.1)}">{cases}</g>',
    ]))


def card(world):
    """The picture on the destination's home card, 560 x 400, like a postcard of it."""
    top, bottom = world["card_sky"]
    x, y, scale = world["card_frame"]
    # Green hills under every landmark on Earth.
    hills = [] if world is WORLDS["moon"] else [
        el("ellipse", cx=80, cy=392, rx=140, ry=64, fill="#7FCB6B"),
        el("ellipse", cx=500, cy=396, rx=150, ry=66, fill="#7FCB6B"),
        el("ellipse", cx=280, cy=420, rx=260, ry=60, fill="#92D67D")]
    return document(560, 400, "\n".join([
        gradient("day", (top, bottom), 400),
        el("rect", x=0, y=0, width=560, height=400, rx=40, fill="url(#day)"),
        *hills,
        placed(world["card"](STICKER_OUTLINE), 280, 200, scale, (x, y)),
        el("rect", x=3, y=3, width=554, height=394, rx=38, fill="none", stroke=world["ring"],
           stroke_width=6),
    ]))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    worlds_dir = os.path.join(CONTENT, "Worlds")
    ui_dir = os.path.join(CONTENT, "UI")
    backdrops_dir = os.path.join(CONTENT, "Backdrops")
    os.makedirs(backdrops_dir, exist_ok=True)
    for name, world in WORLDS.items():
        write(os.path.join(backdrops_dir, f"backdrop_{name}.svg"), backdrop(world))
        write(os.path.join(ui_dir, f"bg_home_{name}.svg"), menu_background(world, 1500))
        write(os.path.join(ui_dir, f"bg_levels_{name}.svg"), menu_background(world, 1600))
        if name == "paris":
            continue  # its passport art and card were drawn by hand
        write(os.path.join(ui_dir, f"card_{name}.svg"), card(world))
        write(os.path.join(worlds_dir, f"sticker_{name}_color.svg"), sticker(world, False))
        write(os.path.join(worlds_dir, f"sticker_{name}_mono.svg"), sticker(world, True))
        write(os.path.join(worlds_dir, f"title_{name}_full.svg"), title_label(world["ring"], world["label"]))
        write(os.path.join(worlds_dir, f"title_{name}_empty.svg"), title_label("#9AA6B8", "#DCE2EB"))
        write(os.path.join(worlds_dir, f"icon_{name}.svg"), icon(world))


if __name__ == "__main__":
    main()
