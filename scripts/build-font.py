#!/usr/bin/python3
"""Builds the plug-in's one TrueType font from Debian's Noto fonts.

The window shows ten languages and JUCE 7 has no font fallback, so a single font has to
hold Latin, Cyrillic, Devanagari, kana, the common CJK ideographs and Hangul:

  * Noto Sans (fonts-noto-core): Latin, Greek, Cyrillic and the general symbols, whole;
  * Noto Sans Devanagari (fonts-noto-core): the Devanagari blocks with their GSUB, GPOS
    and GDEF tables, which the shaper needs for conjuncts and vowel signs;
  * Noto Sans Math (fonts-noto-core): the arrows (the update notice shows "1.4.2 -> 1.5.0"
    with a real arrow) and the flat, natural and sharp signs of chord names;
  * Noto Sans CJK JP (fonts-noto-cjk, face 0 of the collection): kana, CJK symbols and
    punctuation, full-width forms, Hangul jamo and syllables and the unified ideographs
    U+4E00 to U+9FFF. Its outlines are CID-keyed CFF, which fontTools cannot merge with
    TrueType outlines, so they are turned into quadratic curves (cu2qu) and appended.
    Its layout tables are left out: these scripts are drawn one glyph per character.

The result carries its own family name, keeps the vertical metrics of Noto Sans (so Latin
text has the size it has in Noto Sans), has no hinting (JUCE draws unhinted) and no `kern`
table (JUCE would scan the whole character map for kerning pairs on every glyph it loads;
the kerning that matters lives in GPOS).

Usage: build-font.py NotoSans.ttf NotoSansDevanagari.ttf NotoSansMath.ttf NotoSansCJK.ttc OUTPUT.ttf
Needs Debian's python3-fonttools (run it with /usr/bin/python3).
"""

import os
import sys
import tempfile
import time

from fontTools import subset
from fontTools.merge import Merger
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

FAMILY = "VornOrvel Sans"
POSTSCRIPT_NAME = "VornOrvelSans-Regular"

DEVANAGARI = [
    (0x0900, 0x097F),   # Devanagari
    (0xA8E0, 0xA8FF),   # Devanagari Extended
    (0x1CD0, 0x1CFF),   # Vedic Extensions
    (0x200C, 0x200D),   # zero-width non-joiner and joiner, which steer conjuncts
    (0x25CC, 0x25CC),   # dotted circle, the shaper's base for a lone vowel sign
]

SYMBOLS = [
    (0x2190, 0x21FF),   # Arrows
    (0x266D, 0x266F),   # flat, natural, sharp
]

CJK = [
    (0x1100, 0x11FF),   # Hangul Jamo
    (0x3000, 0x303F),   # CJK Symbols and Punctuation
    (0x3040, 0x309F),   # Hiragana
    (0x30A0, 0x30FF),   # Katakana
    (0x3130, 0x318F),   # Hangul Compatibility Jamo
    (0x31F0, 0x31FF),   # Katakana Phonetic Extensions
    (0x4E00, 0x9FFF),   # CJK Unified Ideographs
    (0xA960, 0xA97F),   # Hangul Jamo Extended-A
    (0xAC00, 0xD7AF),   # Hangul Syllables
    (0xD7B0, 0xD7FF),   # Hangul Jamo Extended-B
    (0xFF00, 0xFFEF),   # Halfwidth and Fullwidth Forms
]

MAX_GLYPHS = 65535

# Tables the plug-in has no use for.
UNUSED_TABLES = ["kern", "DSIG", "BASE", "VORG", "vhea", "vmtx", "JSTF", "MATH", "gasp",
                 "hdmx", "LTSH", "VDMX"]


def code_points(ranges):
    return [c for first, last in ranges for c in range(first, last + 1)]


def subset_font(path, unicodes, directory, name, keep_layout=True):
    """Keeps the given characters (all of them when None), with their layout tables when
    asked, drops hinting, and saves the result for the merger."""
    options = subset.Options()
    options.hinting = False
    options.notdef_outline = True
    options.glyph_names = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["*"] if keep_layout else []
    options.layout_scripts = ["*"]
    options.drop_tables += UNUSED_TABLES + ([] if keep_layout else ["GSUB", "GPOS", "GDEF"])

    font = TTFont(path)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=font.getBestCmap().keys() if unicodes is None else unicodes)
    subsetter.subset(font)

    output = os.path.join(directory, name)
    font.save(output)
    return output, font


def append_cjk(font, cjk_path):
    """Appends the CJK characters' glyphs, converted to TrueType outlines, to `font`, and
    maps them in its character map."""
    cjk = TTFont(cjk_path, fontNumber=0, lazy=True)
    source_cmap = cjk.getBestCmap()
    source_glyphs = cjk.getGlyphSet()
    source_metrics = cjk["hmtx"]

    glyph_order = list(font.getGlyphOrder())
    glyf = font["glyf"]
    hmtx = font["hmtx"]
    cmap = dict(font.getBestCmap())
    added = {}  # CJK glyph name -> name in the merged font

    for code in code_points(CJK):
        source_name = source_cmap.get(code)
        if source_name is None or code in cmap:
            continue

        name = added.get(source_name)
        if name is None:
            name = "cjk." + source_name
            pen = TTGlyphPen(None)
            source_glyphs[source_name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
            glyph = pen.glyph()
            glyf.glyphs[name] = glyph
            glyph_order.append(name)
            # The left side bearing is the outline's left edge (the bounds themselves are
            # worked out when the font is saved).
            xs = glyph.coordinates.array[0::2] if glyph.numberOfContours > 0 else None
            hmtx.metrics[name] = (source_metrics[source_name][0], int(min(xs)) if xs else 0)
            added[source_name] = name

        cmap[code] = name

    font.setGlyphOrder(glyph_order)
    glyf.setGlyphOrder(glyph_order)
    font["maxp"].numGlyphs = len(glyph_order)

    # One Windows Unicode map for the BMP and one for the whole repertoire.
    tables = []
    for format, encoding, mapping in ((4, 1, {c: g for c, g in cmap.items() if c <= 0xFFFF}),
                                      (12, 10, cmap)):
        table = CmapSubtable.newSubtable(format)
        table.platformID, table.platEncID, table.language = 3, encoding, 0
        table.cmap = mapping
        tables.append(table)
    font["cmap"].tables = tables


def rename(font, copyrights):
    """Gives the font a family name of its own; keeps the copyright notices of the fonts it
    is made of and their licence (SIL Open Font License 1.1)."""
    name = font["name"]
    licence = name.getDebugName(13)
    licence_url = name.getDebugName(14)
    name.names = []

    for name_id, text in ((0, " ".join(dict.fromkeys(copyrights))), (1, FAMILY), (2, "Regular"),
                          (3, POSTSCRIPT_NAME + ";1.0"), (4, FAMILY + " Regular"),
                          (5, "Version 1.000"), (6, POSTSCRIPT_NAME),
                          (10, "Noto Sans, Noto Sans Devanagari, Noto Sans Math and Noto Sans CJK JP, merged"),
                          (13, licence), (14, licence_url)):
        if text:
            name.setName(text, name_id, 3, 1, 0x409)


def build(latin_path, devanagari_path, symbols_path, cjk_path, output_path):
    started = time.monotonic()

    with tempfile.TemporaryDirectory() as work:
        latin_file, latin = subset_font(latin_path, None, work, "latin.ttf")
        devanagari_file, devanagari = subset_font(devanagari_path, code_points(DEVANAGARI), work, "devanagari.ttf")
        symbols_file, symbols = subset_font(symbols_path, code_points(SYMBOLS), work, "symbols.ttf", keep_layout=False)

        copyrights = [f["name"].getDebugName(0) for f in (latin, devanagari, symbols)]
        metrics = (latin["hhea"].ascent, latin["hhea"].descent, latin["hhea"].lineGap,
                   latin["OS/2"].sTypoAscender, latin["OS/2"].sTypoDescender, latin["OS/2"].sTypoLineGap,
                   latin["OS/2"].usWinAscent, latin["OS/2"].usWinDescent)

        # Devanagari first: where both fonts map a character (the dotted circle, the
        # joiners) its glyph, which carries the anchors of Devanagari marks, is kept.
        merged = Merger().merge([devanagari_file, latin_file, symbols_file])

    copyrights.append(TTFont(cjk_path, fontNumber=0, lazy=True)["name"].getDebugName(0))
    append_cjk(merged, cjk_path)

    glyph_count = len(merged.getGlyphOrder())
    if glyph_count > MAX_GLYPHS:
        sys.exit("build-font.py: %d glyphs, more than a TrueType font can hold" % glyph_count)

    # The merger takes the largest extents of its inputs; Latin keeps Noto Sans' size.
    hhea, os2 = merged["hhea"], merged["OS/2"]
    (hhea.ascent, hhea.descent, hhea.lineGap,
     os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap,
     os2.usWinAscent, os2.usWinDescent) = metrics
    os2.recalcUnicodeRanges(merged)

    for table in UNUSED_TABLES:
        if table in merged:
            del merged[table]

    rename(merged, copyrights)

    # Glyph names are of no use at run time and would cost some 400 kB.
    merged["post"].formatType = 3.0

    # A fixed date keeps the output identical from build to build.
    merged.recalcTimestamp = False
    merged["head"].created = merged["head"].modified = 3786825600  # 2024-01-01

    directory = os.path.dirname(os.path.abspath(output_path))
    os.makedirs(directory, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=directory, suffix=".part")
    os.close(handle)

    try:
        merged.save(temporary, reorderTables=True)
        os.chmod(temporary, 0o644)
        os.replace(temporary, output_path)
    except BaseException:
        os.unlink(temporary)
        raise

    print("build-font.py: %s, %d glyphs, %d bytes, %.1f s"
          % (os.path.basename(output_path), glyph_count, os.path.getsize(output_path),
             time.monotonic() - started))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)

    build(*sys.argv[1:])
