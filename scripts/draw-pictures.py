#!/usr/bin/env python3
"""Draws every picture the plug-in embeds, as SVG.

Writes resources/icons/*.svg (drawn at run time by JUCE's SVG parser, so they use only
paths, rects, circles, lines, groups, transforms, strokes and plain fills) and
resources/images/*.svg (rendered to PNG by rsvg-convert when CMake configures, at the
SVG's own width and height).

The SVG files are committed; run this script by hand after changing a drawing:
    python3 scripts/draw-pictures.py
It needs nothing beyond the Python standard library.
"""

import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ICONS = os.path.join(ROOT, "resources", "icons")
IMAGES = os.path.join(ROOT, "resources", "images")

# The plug-in's palette.
DARK = "#1A1A1A"
PANEL = "#3F3F3F"
GREY = "#9F9F9F"
YELLOW = "#F9CC04"
BLUE = "#A9C1FF"
DEEP_BLUE = "#426BFF"
WHITE = "#FFFFFF"
BLACK = "#000000"


def n(v):
    """A coordinate with at most two decimals and no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(x, y):
    return f"{n(x)} {n(y)}"


def polar(cx, cy, r, degrees):
    """A point on a circle; 0 degrees points right, angles grow clockwise on screen."""
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def svg(width, height, body, pixels=None):
    """A document with a view box of width x height, rendered at pixels (w, h) if given."""
    pw, ph = pixels if pixels else (width, height)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(pw)}" height="{n(ph)}" '
            f'viewBox="0 0 {n(width)} {n(height)}">\n{body}</svg>\n')


def write(folder, name, text):
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def stroke_attrs(colour, width, cap="round", join="round"):
    return (f'fill="none" stroke="{colour}" stroke-width="{n(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="{join}"')


# --------------------------------------------------------------------------------------
# The ten button icons (25 x 25). The look-and-feel fits each drawing's own bounds into
# a 10-pixel square (18 for the notes), so every shape is drawn large in its box and
# with strokes that stay about a pixel wide at that size.

def gear(colour):
    cx, cy = 12.5, 12.5
    teeth = 7
    r_tip, r_root, r_hole = 11.6, 8.7, 3.7
    step = 360.0 / teeth
    half_tip, half_root = step * 0.21, step * 0.31
    d = []
    for i in range(teeth):
        a = -90 + i * step
        p = [polar(cx, cy, r_root, a - half_root), polar(cx, cy, r_tip, a - half_tip),
             polar(cx, cy, r_tip, a + half_tip), polar(cx, cy, r_root, a + half_root)]
        d.append(("M" if i == 0 else "L") + pt(*p[0]))
        d.append("L" + pt(*p[1]))
        d.append(f"A{n(r_tip)} {n(r_tip)} 0 0 1 " + pt(*p[2]))
        d.append("L" + pt(*p[3]))
        nxt = polar(cx, cy, r_root, a + step - half_root)
        d.append(f"A{n(r_root)} {n(r_root)} 0 0 1 " + pt(*nxt))
    d.append("Z")
    d.append(f"M{pt(cx + r_hole, cy)}A{n(r_hole)} {n(r_hole)} 0 1 0 {pt(cx - r_hole, cy)}"
             f"A{n(r_hole)} {n(r_hole)} 0 1 0 {pt(cx + r_hole, cy)}Z")
    return svg(25, 25, f'<path fill-rule="evenodd" fill="{colour}" d="{"".join(d)}"/>\n')


def star(colour):
    cx, cy = 12.5, 13.2
    r_out, r_in = 11.4, 5.0
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(cx, cy, r, -90 + i * 36))
    d = "M" + "L".join(pt(*p) for p in pts) + "Z"
    # A thin outline in the same colour softens the five tips.
    return svg(25, 25, f'<path fill="{colour}" stroke="{colour}" stroke-width="1.2" '
                       f'stroke-linejoin="round" d="{d}"/>\n')


def bookmark(colour):
    # 0.6 times as wide as high (with the outline), so at 10 pixels its sides fall on
    # whole pixels.
    d = "M6.84 2.6H18.16V22.4L12.5 16.2L6.84 22.4Z"
    # The outline in the same colour rounds the corners a little.
    return svg(25, 25, f'<path fill="{colour}" stroke="{colour}" stroke-width="1.4" '
                       f'stroke-linejoin="round" d="{d}"/>\n')


def cross(colour):
    return svg(25, 25, f'<path {stroke_attrs(colour, 1.9)} d="M5.5 5.5L19.5 19.5M19.5 5.5L5.5 19.5"/>\n')


def arrow_left(colour):
    return svg(25, 25, f'<path {stroke_attrs(colour, 1.9)} d="M4.5 12.5H20.5M11 6L4.5 12.5L11 19"/>\n')


def circular_arrow(colour):
    cx, cy, r = 12.5, 12.8, 8.0
    start, end = -22.0, 246.0          # clockwise from the right round to the top, leaving a gap
    head_at = end + 4.0
    p0 = polar(cx, cy, r, start)
    p1 = polar(cx, cy, r, end)
    arc = f"M{pt(*p0)}A{n(r)} {n(r)} 0 1 1 {pt(*p1)}"
    # Arrow head at the end of the arc, pointing along it (clockwise).
    base = polar(cx, cy, r, head_at)
    radial = (math.cos(math.radians(head_at)), math.sin(math.radians(head_at)))
    tangent = (-radial[1], radial[0])
    half, length = 4.3, 6.0
    tip = (base[0] + tangent[0] * length, base[1] + tangent[1] * length)
    b1 = (base[0] + radial[0] * half, base[1] + radial[1] * half)
    b2 = (base[0] - radial[0] * half, base[1] - radial[1] * half)
    head = f"M{pt(*b1)}L{pt(*tip)}L{pt(*b2)}Z"
    return svg(25, 25, f'<path {stroke_attrs(colour, 2.0)} d="{arc}"/>\n'
                       f'<path fill="{colour}" stroke="{colour}" stroke-width="0.8" '
                       f'stroke-linejoin="round" d="{head}"/>\n')


def note_head(cx, cy, rx, ry, tilt):
    a = math.radians(tilt)
    x0, y0 = cx - rx * math.cos(a), cy - rx * math.sin(a)
    x1, y1 = cx + rx * math.cos(a), cy + rx * math.sin(a)
    return (f"M{pt(x0, y0)}A{n(rx)} {n(ry)} {n(tilt)} 1 0 {pt(x1, y1)}"
            f"A{n(rx)} {n(ry)} {n(tilt)} 1 0 {pt(x0, y0)}Z")


def beamed_notes(colour):
    rx, ry, tilt = 3.6, 2.6, -22.0
    heads = [(6.6, 19.6), (17.4, 17.2)]
    stem_w = 1.9
    d = [note_head(x, y, rx, ry, tilt) for x, y in heads]
    # Stems rise from the right side of each head to a thick, slanted beam.
    stem_x = [x + rx * math.cos(math.radians(tilt)) - stem_w / 2 for x, _ in heads]
    beam_top = [3.6, 1.4]
    beam_h = 3.6
    for (x, y), sx, bt in zip(heads, stem_x, beam_top):
        d.append(f"M{pt(sx - stem_w / 2, y - 1.0)}L{pt(sx - stem_w / 2, bt + 1)}"
                 f"L{pt(sx + stem_w / 2, bt + 1)}L{pt(sx + stem_w / 2, y - 1.4)}Z")
    x0, x1 = stem_x[0] - stem_w / 2, stem_x[1] + stem_w / 2
    d.append(f"M{pt(x0, beam_top[0])}L{pt(x1, beam_top[1])}L{pt(x1, beam_top[1] + beam_h)}"
             f"L{pt(x0, beam_top[0] + beam_h)}Z")
    # One path per part: the parts overlap and wind in different directions.
    return svg(25, 25, "".join(f'<path fill="{colour}" d="{part}"/>\n' for part in d))


# The strum direction icons: two arrows, the upper one pointing right at a height of
# 6.4 (shaft 6.86 to 16.73, head to 18.64), the lower one pointing left at 18.6 (shaft
# 18.14 to 8.27, head to 6.36), each lit in yellow or unlit in grey.
def direction(upper, lower):
    # Shafts two units thick on whole units, so the control (which draws the icon at its
    # own size, half a pixel in) shows them as crisp two-pixel lines.
    right = "M6.86 5.5H16.73V3.75L18.64 6.5L16.73 9.25V7.5H6.86Z"
    left = "M18.14 17.5H8.27V15.75L6.36 18.5L8.27 21.25V19.5H18.14Z"
    # The clear frame spans the view box, so fitting the drawing's bounds into the
    # control's 25-pixel area draws the arrows at their own size.
    return svg(25, 25, f'<rect width="25" height="25" fill="none"/>\n'
                       f'<path fill="{upper}" d="{right}"/>\n<path fill="{lower}" d="{left}"/>\n')


# --------------------------------------------------------------------------------------
# The wordmark "Orvel": geometric letterforms of one stroke weight, white.
#
# Curved strokes with square ends are drawn as filled outlines: JUCE's SVG parser starts
# and ends every arc with a zero-length segment, which turns the square end of a stroked
# arc askew.

def logo():
    S = 46.0                   # stroke weight
    cap, xh = 264.0, 180.0     # height of the O and the l, and the x-height
    base = cap                 # baseline
    xtop = base - xh
    gap = 22.0
    parts = []
    x = 0.0

    def fill(d, evenodd=False):
        rule = ' fill-rule="evenodd"' if evenodd else ""
        parts.append(f'<path fill="{WHITE}"{rule} d="{d}"/>')

    # O: a ring as tall as the wordmark.
    R = cap / 2 - S / 2
    parts.append(f'<circle cx="{n(x + cap / 2)}" cy="{n(cap / 2)}" r="{n(R)}" '
                 f'fill="none" stroke="{WHITE}" stroke-width="{n(S)}"/>')
    x += cap + gap

    # r: a stem and a shoulder a little past the quarter round.
    parts.append(f'<rect x="{n(x)}" y="{n(xtop)}" width="{n(S)}" height="{n(xh)}" fill="{WHITE}"/>')
    ro = 74.0
    ri = ro - S
    c = (x + ro, xtop + ro)
    end = 296.0
    o1, o2 = polar(*c, ro, 180), polar(*c, ro, end)
    i1, i2 = polar(*c, ri, 180), polar(*c, ri, end)
    fill(f"M{pt(*o1)}A{n(ro)} {n(ro)} 0 0 1 {pt(*o2)}L{pt(*i2)}A{n(ri)} {n(ri)} 0 0 0 {pt(*i1)}Z")
    x = o2[0] + gap - 2

    # v: two slanted strokes meeting on the baseline in a narrow flat foot.
    w = 166.0
    foot = 20.0
    mid = x + w / 2
    # horizontal width of a stroke of weight S on the arm's slant
    dx, dy = w / 2 - foot / 2, xh
    b = S * math.hypot(dx, dy) / dy
    v = [(x, xtop), (x + b, xtop), (mid, base - S * 1.05), (x + w - b, xtop), (x + w, xtop),
         (mid + foot / 2, base), (mid - foot / 2, base)]
    fill("M" + "L".join(pt(*p) for p in v) + "Z")
    x += w + gap - 2

    # e: a ring crossed by a bar, open below the bar on the right, ending in a cut along
    # the radius.
    ro = xh / 2
    ri = ro - S
    h = S * 0.82
    cx, cy = x + ro, xtop + ro
    end = 40.0
    ob = math.degrees(math.asin(h / 2 / ro))
    ib = math.degrees(math.asin(h / 2 / ri))
    t_out, t_in = polar(cx, cy, ro, end), polar(cx, cy, ri, end)
    outer = (f"M{pt(*t_out)}A{n(ro)} {n(ro)} 0 1 1 {pt(*polar(cx, cy, ro, ob))}"
             f"L{pt(*polar(cx, cy, ri, 180 - ib))}"
             f"A{n(ri)} {n(ri)} 0 0 0 {pt(*t_in)}Z")
    counter = (f"M{pt(*polar(cx, cy, ri, -ib))}"
               f"A{n(ri)} {n(ri)} 0 0 0 {pt(*polar(cx, cy, ri, 180 + ib))}Z")
    fill(outer + counter, evenodd=True)
    x += 2 * ro + gap

    # l: a full-height stem.
    parts.append(f'<rect x="{n(x)}" y="0" width="{n(S)}" height="{n(cap)}" fill="{WHITE}"/>')
    x += S

    width = x
    scale = min(800.0 / width, 264.0 / cap)
    ox = (800.0 - width * scale) / 2
    oy = (264.0 - cap * scale) / 2
    body = (f'<g transform="translate({n(ox)} {n(oy)}) scale({scale:.5f})">\n' +
            "\n".join(parts) + "\n</g>\n")
    return svg(800, 264, body)


# --------------------------------------------------------------------------------------
# A monoline capital alphabet for the pack covers and the pack tab. Each glyph is drawn
# in a box 10 units high (y down) and has an advance width; strokes have round ends.

def arc(rx, ry, large, sweep, x, y):
    return f"A{n(rx)} {n(ry)} 0 {large} {sweep} {pt(x, y)}"


def ellipse_pt(cx, cy, rx, ry, degrees):
    a = math.radians(degrees)
    return cx + rx * math.cos(a), cy + ry * math.sin(a)


def glyph_s():
    rx, ry = 3.3, 2.5
    top = (3.5, 2.5)
    bot = (3.5, 7.5)
    s0 = ellipse_pt(top[0], top[1], rx, ry, -28)
    s1 = ellipse_pt(bot[0], bot[1], rx, ry, 152)
    return (f"M{pt(*s0)}" + arc(rx, ry, 1, 0, top[0], 5.0) + arc(rx, ry, 1, 1, *s1), 7.0)


def glyph_c():
    p0 = ellipse_pt(5, 5, 5, 5, -45)
    p1 = ellipse_pt(5, 5, 5, 5, 45)
    return (f"M{pt(*p0)}" + arc(5, 5, 1, 0, *p1), 8.6)


def glyph_2():
    p0 = ellipse_pt(3.5, 3.3, 3.3, 3.3, 200)
    p1 = ellipse_pt(3.5, 3.3, 3.3, 3.3, 35)
    return (f"M{pt(*p0)}" + arc(3.3, 3.3, 0, 1, *p1) + "L0.2 10H7", 7.0)


def glyph_3():
    p0 = ellipse_pt(3.4, 2.6, 2.9, 2.6, 205)
    p1 = ellipse_pt(3.4, 7.3, 3.3, 2.7, 155)
    return (f"M{pt(*p0)}" + arc(2.9, 2.6, 1, 1, 3.0, 5.2) + arc(3.3, 2.7, 1, 1, *p1), 6.9)


GLYPHS = {
    "A": ("M0 10L4 0L8 10M1.6 6H6.4", 8.0),
    "C": glyph_c(),
    "D": ("M0 0V10H3.6" + arc(5, 5, 0, 0, 3.6, 0) + "Z", 8.6),
    "E": ("M6.8 0H0V10H6.8M0 5H6", 6.8),
    "I": ("M0 0V10", 0.0),
    "K": ("M0 0V10M7 0L0 6.4M2.6 4.2L7.4 10", 7.4),
    "L": ("M0 0V10H6.4", 6.4),
    "M": ("M0 10V0L5 7.4L10 0V10", 10.0),
    "N": ("M0 10V0L8 10V0", 8.0),
    "O": ("M10 5" + arc(5, 5, 1, 1, 0, 5) + arc(5, 5, 1, 1, 10, 5) + "Z", 10.0),
    "P": ("M0 10V0H3.9" + arc(2.8, 2.8, 0, 1, 3.9, 5.6) + "H0", 6.7),
    "R": ("M0 10V0H3.9" + arc(2.8, 2.8, 0, 1, 3.9, 5.6) + "H0M3.6 5.6L7 10", 7.0),
    "S": glyph_s(),
    "T": ("M0 0H8M4 0V10", 8.0),
    "V": ("M0 0L4 10L8 0", 8.0),
    "1": ("M0 2.2L2.8 0V10", 2.8),
    "2": glyph_2(),
    "3": glyph_3(),
    "4": ("M5.4 10V0L0 7H7.4", 7.4),
    " ": ("", 3.0),
}


def text_width(s, spacing):
    w = 0.0
    for i, ch in enumerate(s):
        w += GLYPHS[ch][1]
        if i + 1 < len(s):
            w += spacing
    return w


def text(s, x, y, cap, colour, weight, spacing=3.2):
    """Monoline capitals from x; y is the top of the capitals; weight is the stroke in pixels."""
    k = cap / 10.0
    d = []
    pen = 0.0
    for ch in s:
        path, adv = GLYPHS[ch]
        if path:
            d.append(f'<path transform="translate({n(pen)} 0)" d="{path}"/>')
        pen += adv + spacing
    return (f'<g transform="translate({n(x)} {n(y)}) scale({n(k)})" '
            f'{stroke_attrs(colour, weight / k)}>' + "".join(d) + "</g>\n")


# --------------------------------------------------------------------------------------
# Images rendered to PNG.

def wave():
    # A raised, slightly tilted open hand with two motion marks. Shown at 22 x 22: made
    # twice that size, which the framework's bilinear scaling halves cleanly.
    W, H = 128, 128
    hand = []
    fingers = [((41, 62), (33, 21), 13.0),     # index
               ((55, 58), (54, 12), 13.5),     # middle
               ((69, 60), (74, 17), 13.0),     # ring
               ((81, 67), (92, 33), 12.0)]     # little
    for (x0, y0), (x1, y1), w in fingers:
        hand.append(f'<path {stroke_attrs(YELLOW, w)} d="M{pt(x0, y0)}L{pt(x1, y1)}"/>')
    hand.append(f'<path {stroke_attrs(YELLOW, 14.0)} d="M42 92L19 66"/>')  # thumb
    hand.append(f'<path fill="{YELLOW}" d="M30 64C30 54 38 52 50 52H78C90 52 92 60 91 70'
                f'L88 92C86 108 74 118 58 118C42 118 31 108 30 92Z"/>')
    body = f'<g transform="rotate(-14 60 68)">\n' + "\n".join(hand) + "\n</g>\n"
    marks = (f'<path {stroke_attrs(BLUE, 6.0)} d="M100 18C108 24 112 32 113 42"/>\n'
             f'<path {stroke_attrs(BLUE, 6.0)} d="M13 94C15 104 20 111 28 116"/>\n')
    return svg(W, H, body + marks, pixels=(44, 44))


def product_icon():
    # A yellow tile with a black note whose head is the wordmark's ring. Shown at 25 x 25:
    # made twice that height.
    W, H = 152, 187
    tile = f'<rect x="3" y="3" width="146" height="181" rx="34" fill="{YELLOW}"/>'
    ring = f'<circle cx="62" cy="128" r="23" fill="none" stroke="{BLACK}" stroke-width="15"/>'
    stem = f'<rect x="77.5" y="36" width="15" height="93" fill="{BLACK}"/>'
    flag = (f'<path fill="{BLACK}" d="M77.5 36H92.5C94 52 104 60 114 70C124 80 126 96 118 112'
            f'C118 96 110 86 92.5 80V36Z"/>')
    # the note, centred on the tile
    note = f'<g transform="translate(-6 0)">{ring}{stem}{flag}</g>'
    return svg(W, H, tile + "\n" + note + "\n", pixels=(41, 50))


def pack_tab():
    # The chord-pack tab: black like the Generated Chords tab beside it, with its grey
    # outline where the button shows the picture (its rows 1 to 85).
    W, H = 200, 87
    body = [f'<rect width="{W}" height="{H}" fill="{BLACK}"/>']
    # three stacked cover tiles
    tiles = [(22, 30, DEEP_BLUE), (28, 24, BLUE), (34, 18, YELLOW)]
    for x, y, c in tiles:
        body.append(f'<rect x="{x}" y="{y}" width="36" height="36" rx="5" fill="{c}" '
                    f'stroke="{BLACK}" stroke-width="2"/>')
    body.append(f'<circle cx="52" cy="36" r="9" fill="none" stroke="{BLACK}" stroke-width="3.4"/>')
    body.append(text("VELMAR", 88, 26, 15, WHITE, 2.4, spacing=2.6))
    body.append(text("PACKS", 88, 49, 12, BLUE, 2.0, spacing=3.0))
    body.append(f'<rect x="0.5" y="1.5" width="199" height="84" rx="12" fill="none" '
                f'stroke="{GREY}" stroke-width="1"/>')
    return svg(W, H, "\n".join(body) + "\n")


def fitted_text(s, x, y, cap, width, colour, weight, spacing):
    """Capitals of the given height, smaller when they would be wider than width."""
    fitted = min(cap, width / (text_width(s, spacing) / 10.0))
    # same baseline, stroke in proportion
    return text(s, x, y + cap - fitted, fitted, colour, weight * fitted / cap, spacing)


def cover(background, motif, name, name_colour, label_colour):
    body = [f'<rect width="500" height="500" fill="{background}"/>', motif,
            text("VELMAR", 44, 372, 22, label_colour, 4.0, spacing=3.4),
            fitted_text(name, 44, 410, 46, 412, name_colour, 7.0, spacing=3.0)]
    return svg(500, 500, "\n".join(body) + "\n")


def cover_korrin():
    # Rings spreading from a point, like the grooves of a record.
    rings = []
    for i, r in enumerate(range(30, 300, 34)):
        w = 14 if i % 3 == 0 else 6
        c = YELLOW if i % 3 == 0 else "#5A4A08"
        rings.append(f'<circle cx="380" cy="130" r="{r}" fill="none" stroke="{c}" stroke-width="{w}"/>')
    rings.append(f'<circle cx="380" cy="130" r="14" fill="{YELLOW}"/>')
    return cover(DARK, "\n".join(rings), "KORRIN", WHITE, YELLOW)


def cover_sirel():
    # A row of level bars shaped by a swelling sine, mirrored about a centre line.
    bars = []
    count = 19
    for i in range(count):
        x = 40 + i * 22.5
        h = 30 + 130 * abs(math.sin(i * 0.42 + 0.3)) * (0.55 + 0.45 * math.sin(i * 0.21))
        c = WHITE if i in (5, 11, 14) else BLUE
        bars.append(f'<rect x="{n(x)}" y="{n(190 - h)}" width="12" height="{n(2 * h)}" rx="6" fill="{c}"/>')
    return cover(DEEP_BLUE, "\n".join(bars), "4 SIREL", WHITE, BLUE)


def cover_taven():
    # Stacked chords on a piano roll.
    blocks = []
    for gx in range(0, 500, 50):
        blocks.append(f'<rect x="{gx}" y="0" width="1.5" height="340" fill="#D9B103"/>')
    chords = [(30, [240, 200, 150], 90), (130, [220, 180, 120, 90], 70), (210, [260, 210, 170], 110),
              (330, [200, 160, 110, 70], 70), (410, [230, 190, 150], 70)]
    for x, ys, w in chords:
        for y in ys:
            blocks.append(f'<rect x="{x}" y="{y}" width="{w}" height="24" rx="5" fill="{DARK}"/>')
    return cover(YELLOW, "\n".join(blocks), "4 TAVEN", DARK, PANEL)


def cover_3():
    # Three waves in phase steps.
    waves = []
    colours = [DEEP_BLUE, DARK, WHITE]
    for k, c in enumerate(colours):
        pts = []
        for i in range(0, 101):
            x = -10 + i * 5.2
            y = 175 + k * 16 + 70 * math.sin(x / 500 * 2 * math.pi * 1.5 + k * 2.1) * (1 - 0.2 * k)
            pts.append(pt(x, y))
        waves.append(f'<path {stroke_attrs(c, 14)} d="M' + "L".join(pts) + '"/>')
    return cover(BLUE, "\n".join(waves), "3", DARK, DEEP_BLUE)


def cover_2():
    # A slanted keyboard with one chord lit.
    keys = []
    lit = {4, 6, 9}
    g = ['<g transform="rotate(-18 250 180)">']
    for i in range(-4, 15):
        x = i * 40
        c = YELLOW if i in lit else "#EDEDED"
        g.append(f'<rect x="{x + 2}" y="20" width="36" height="300" rx="4" fill="{c}"/>')
    for i in range(-4, 15):
        if i % 7 in (2, 6):
            continue
        x = i * 40 + 26
        g.append(f'<rect x="{x}" y="20" width="26" height="180" rx="3" fill="{DARK}"/>')
    g.append("</g>")
    keys.append("\n".join(g))
    keys.append(f'<rect x="0" y="340" width="500" height="160" fill="{PANEL}"/>')
    return cover(PANEL, "\n".join(keys), "2", WHITE, YELLOW)


def cover_1():
    # The circle of fifths with one triad drawn across it.
    cx, cy, r = 250, 190, 140
    parts = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{PANEL}" stroke-width="3"/>']
    triad = [0, 1, 4]
    tri = [polar(cx, cy, r, -90 + k * 30) for k in triad]
    parts.append(f'<path fill="{DEEP_BLUE}" fill-opacity="0.35" stroke="{BLUE}" stroke-width="5" '
                 f'stroke-linejoin="round" d="M' + "L".join(pt(*p) for p in tri) + 'Z"/>')
    for k in range(12):
        p = polar(cx, cy, r, -90 + k * 30)
        lit = k in triad
        parts.append(f'<circle cx="{n(p[0])}" cy="{n(p[1])}" r="{14 if lit else 9}" '
                     f'fill="{YELLOW if lit else GREY}"/>')
    return cover("#16204A", "\n".join(parts), "1", WHITE, BLUE)


def cover_drelm_vossa():
    # Overlapping discs: voices meeting in a chord.
    parts = [f'<rect width="500" height="340" fill="{DEEP_BLUE}"/>',
             f'<rect y="340" width="500" height="160" fill="#10204F"/>']
    discs = [(300, 150, 110, YELLOW, 1.0), (170, 170, 120, WHITE, 0.2), (250, 250, 95, WHITE, 0.4),
             (392, 270, 52, BLUE, 1.0)]
    for x, y, r, c, o in discs:
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" fill-opacity="{o}"/>')
    return cover(DARK, "\n".join(parts), "DRELM VOSSA", WHITE, YELLOW)


def main():
    icons = {
        "iconsettings": gear(WHITE),
        "iconstar": star(WHITE),
        "iconstarblack": star(BLACK),
        "iconbookmarkyellow": bookmark(YELLOW),
        "iconx": cross(WHITE),
        "iconxblack": cross(BLACK),
        "iconchordlibrary": beamed_notes(BLUE),
        "iconchordlibraryblack": beamed_notes(BLACK),
        "iconarrowleft": arrow_left(WHITE),
        "iconreset": circular_arrow(WHITE),
        "orvellogo": logo(),
        "directionrandom": direction(GREY, GREY),
        "directionup": direction(YELLOW, GREY),
        "directiondown": direction(GREY, YELLOW),
        "directionalternating": direction(YELLOW, YELLOW),
    }
    for name, text_ in icons.items():
        write(ICONS, name, text_)

    images = {
        "wave": wave(),
        "iconorvel": product_icon(),
        "velmartabbutton": pack_tab(),
        "VelmarKorrin": cover_korrin(),
        "Velmar4Sirel": cover_sirel(),
        "Velmar4Taven": cover_taven(),
        "Velmar3": cover_3(),
        "Velmar2": cover_2(),
        "Velmar1": cover_1(),
        "VelmarDrelmVossa": cover_drelm_vossa(),
    }
    for name, text_ in images.items():
        write(IMAGES, name, text_)


if __name__ == "__main__":
    main()
