#pragma once

#include <juce_graphics/juce_graphics.h>

#include <list>
#include <map>
#include <unordered_map>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;
struct hb_draw_funcs_t;

// A typeface over one TrueType font that lays out text needing shaping (Devanagari,
// combining marks, conjoining Hangul jamo) with HarfBuzz and everything else exactly as
// JUCE's own typeface over the same font does. Text holding a character outside the Basic
// Multilingual Plane is laid out here too: JUCE's Windows typeface gives such a character
// two glyphs, one per UTF-16 unit.
//
// JUCE 7 pairs glyph i with character i wherever it lays text out (whitespace, line
// breaks, ellipsis, carets), so a shaped cluster of characters comes back as one glyph
// of its own - whose outline is the whole cluster as HarfBuzz positioned it, and whose
// advance is the cluster's - followed by one empty, zero-width glyph per further
// character of the cluster. Text without such characters is handed to JUCE's typeface
// untouched, so it draws the same pixels.
//
// Shaped text is cached by its content (layout is size-independent), so drawing and
// measuring the same text again shapes nothing. Safe to use from any thread; no audio
// thread ever draws text.
class ShapingTypeface final : public juce::Typeface
{
public:
    // The font data must stay valid, unchanged, for as long as the typeface lives (the
    // embedded font is static data). Text that needs no shaping is laid out and drawn by
    // JUCE's typeface over the same data: the system's own (Typeface::createSystemTypefaceFor)
    // unless another is given. Returns nullptr when the data is not a usable font.
    static juce::Typeface::Ptr create (const void* fontData, size_t fontDataSize,
                                       juce::Typeface::Ptr juceTypefaceOverData = nullptr);

    ~ShapingTypeface() override;

    // True when some character of the text needs shaping to be drawn correctly.
    static bool needsShaping (const juce::String& text);

    // How many texts have been shaped so far (each shaping is cached afterwards).
    int getShapingCount() const;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    struct ShapedText
    {
        std::vector<int> glyphs;        // one per character
        std::vector<float> offsets;     // one more than glyphs; normalised to height 1
    };

    struct CacheEntry
    {
        juce::String text;
        ShapedText shaped;
    };

    ShapingTypeface (juce::Typeface::Ptr juceTypeface, hb_blob_t* blob);

    const ShapedText& getShaped (const juce::String& text);
    ShapedText shape (const juce::String& text);
    void shapeRun (const std::vector<uint32_t>& text, int start, int end, int script, ShapedText& result);
    void addJuceRun (const std::vector<uint32_t>& text, int start, int end, ShapedText& result);
    int getJuceGlyph (uint32_t character);
    int getClusterGlyph (const std::vector<int>& key);
    bool isClusterGlyph (int glyphNumber) const noexcept;

    juce::Typeface::Ptr juceTypeface;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    hb_draw_funcs_t* drawFuncs = nullptr;
    float unitScale = 0.0f;     // font units to JUCE's height-normalised units

    juce::CriticalSection lock;

    // Shaped texts, most recently used first.
    std::list<CacheEntry> recentTexts;
    std::unordered_map<juce::String, std::list<CacheEntry>::iterator> textIndex;
    int shapingCount = 0;

    // Outlines of the cluster glyphs; glyph number firstClusterGlyph + i is clusterPaths[i],
    // and the first is the empty glyph. They are never reused for another cluster, as
    // JUCE's glyph cache keeps edge tables by glyph number.
    std::vector<juce::Path> clusterPaths;
    std::map<std::vector<int>, int> clusterGlyphs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapingTypeface)
};
