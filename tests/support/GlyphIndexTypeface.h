#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace testing_support
{
    // JUCE's Linux typeface over a font, made to number glyphs and count text the way
    // JUCE's Windows typeface does: a glyph number is the font's glyph index (not the
    // character code), and text is counted in UTF-16 units, so a character outside the
    // Basic Multilingual Plane gives two glyphs that the font does not have (0xffff), of
    // no width. Lets Linux tests see what the Windows build draws.
    class GlyphIndexTypeface final : public juce::Typeface
    {
    public:
        // The font data must outlive the typeface.
        GlyphIndexTypeface (const void* fontData, size_t fontDataSize);
        ~GlyphIndexTypeface() override;

        float getAscent() const override;
        float getDescent() const override;
        float getHeightToPointsFactor() const override;
        float getStringWidth (const juce::String& text) override;
        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
        bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
        juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
        bool isHinted() const override;

        static constexpr int missingGlyph = 0xffff;

    private:
        int glyphFor (juce::juce_wchar character);
        int linuxGlyph (int glyphNumber);

        juce::Typeface::Ptr linuxTypeface;
        hb_blob_t* blob = nullptr;
        hb_face_t* face = nullptr;
        hb_font_t* font = nullptr;
        std::map<int, juce::juce_wchar> characterOfGlyph;
        juce::CriticalSection lock;
    };
}
