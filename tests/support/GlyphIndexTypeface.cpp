/*
 * Numbers glyphs through HarfBuzz while taking widths, outlines and edge tables from JUCE's system
 * typeface. Text must be laid out before it is drawn: glyphFor notes which character gave each
 * index, and linuxGlyph goes back through that note to the system typeface's own number. An index
 * that was never laid out has no outline. Layout and drawing share the map, so a lock guards it.
 */
#include "GlyphIndexTypeface.h"

#include <hb.h>

namespace testing_support
{

// The read-only blob points at the caller's data without copying it. The initialisers rely on the
// members' declaration order: blob, then face, then font.
GlyphIndexTypeface::GlyphIndexTypeface (const void* fontData, size_t fontDataSize)
    : juce::Typeface ("Glyph index stand-in", "Regular"),
      linuxTypeface (juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize)),
      blob (hb_blob_create (static_cast<const char*> (fontData), (unsigned int) fontDataSize,
                            HB_MEMORY_MODE_READONLY, nullptr, nullptr)),
      face (hb_face_create (blob, 0)),
      font (hb_font_create (face))
{
}

GlyphIndexTypeface::~GlyphIndexTypeface()
{
    hb_font_destroy (font);
    hb_face_destroy (face);
    hb_blob_destroy (blob);
}

float GlyphIndexTypeface::getAscent() const                 { return linuxTypeface->getAscent(); }
float GlyphIndexTypeface::getDescent() const                { return linuxTypeface->getDescent(); }
float GlyphIndexTypeface::getHeightToPointsFactor() const   { return linuxTypeface->getHeightToPointsFactor(); }

float GlyphIndexTypeface::getStringWidth (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    // The last offset is the end of the text; empty text has the single offset 0.
    return offsets.getLast();
}

void GlyphIndexTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    float x = 0.0f;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();

        // With "a" 0.5 wide, "a", U+1F600 and "b" start at 0, 0.5, 0.5 (the second unit) and 0.5.
        if (c > 0xffff)
        {
            for (int unit = 0; unit < 2; ++unit)
            {
                glyphs.add (missingGlyph);
                xOffsets.add (x);
            }

            continue;
        }

        glyphs.add (glyphFor (c));
        xOffsets.add (x);
        x += linuxTypeface->getStringWidth (juce::String::charToString (c));
    }

    xOffsets.add (x);
}

bool GlyphIndexTypeface::isHinted() const                   { return linuxTypeface->isHinted(); }

// Outlines and their rasterising are the Linux typeface's, under its own glyph number.
int GlyphIndexTypeface::linuxGlyph (int glyphNumber)
{
    juce::juce_wchar character = 0;

    {
        const juce::ScopedLock sl (lock);
        const auto found = characterOfGlyph.find (glyphNumber);

        if (found == characterOfGlyph.end())
            return -1;

        character = found->second;
    }

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    linuxTypeface->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    // Anything but exactly one glyph can't stand for the character, so it counts as not found.
    return glyphs.size() == 1 ? glyphs[0] : -1;
}

bool GlyphIndexTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    const auto glyph = linuxGlyph (glyphNumber);
    return glyph >= 0 && linuxTypeface->getOutlineForGlyph (glyph, path);
}

juce::EdgeTable* GlyphIndexTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    const auto glyph = linuxGlyph (glyphNumber);
    return glyph >= 0 ? linuxTypeface->getEdgeTableForGlyph (glyph, transform, fontHeight) : nullptr;
}

int GlyphIndexTypeface::glyphFor (juce::juce_wchar character)
{
    hb_codepoint_t index = 0;

    // Returned without a note in the map, so missingGlyph draws nothing.
    if (! hb_font_get_nominal_glyph (font, (hb_codepoint_t) character, &index))
        return missingGlyph;

    const juce::ScopedLock sl (lock);
    // When two characters share an index, emplace keeps the first one.
    characterOfGlyph.emplace ((int) index, character);
    return (int) index;
}

} // namespace testing_support
