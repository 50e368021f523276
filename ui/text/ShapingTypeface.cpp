/*
 * Lays out and draws text for JUCE, using HarfBuzz where single characters do not map to single
 * glyphs and JUCE's own typeface elsewhere. A text that needs shaping is looked up in a cache or
 * split into script runs, and each run is appended to one shared result. HarfBuzz clusters get
 * glyph numbers of their own, under which their outlines are kept for the drawing calls that
 * follow. The result holds one glyph per character and one offset more than glyphs. Methods called
 * by JUCE take the lock before touching this state; the helpers rely on their caller holding it.
 */
#include "ShapingTypeface.h"

#include <hb.h>

#include <algorithm>
#include <limits>

namespace
{
namespace FILE_LOCAL
{
    // Glyph numbers of JUCE's own typeface are character codes (at most U+10FFFF) on Linux
    // and the font's glyph indices (below 65536) on Windows; the cluster glyphs are
    // numbered above both. The first is the empty glyph.
    constexpr int firstClusterGlyph = 0x01000000;
    constexpr int emptyGlyph = firstClusterGlyph;

    // Shaped texts kept; far more than a window shows at once.
    constexpr size_t maxCachedTexts = 512;

    bool isMark (hb_unicode_general_category_t category)
    {
        return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK
            || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK
            || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    }

    bool characterNeedsShaping (uint32_t c)
    {
        // Answers most Latin text at once: a precomposed U+00E9 needs nothing, while a plain e
        // followed by U+0301 gets past this test and is caught as a mark below.
        if (c < 0x0300)
            return false;

        // JUCE's Windows typeface counts UTF-16 units, two for a character outside the
        // Basic Multilingual Plane, where JUCE's layout wants one glyph per character.
        if (c > 0xffff)
            return true;

        if ((c >= 0x0900 && c <= 0x097f)        // Devanagari
            || (c >= 0xa8e0 && c <= 0xa8ff)     // Devanagari Extended
            || (c >= 0x1cd0 && c <= 0x1cff)     // Vedic Extensions
            || c == 0x200c || c == 0x200d       // zero-width non-joiner and joiner
            || (c >= 0x1100 && c <= 0x11ff)     // conjoining Hangul jamo, composed into syllables
            || (c >= 0xa960 && c <= 0xa97f)
            || (c >= 0xd7b0 && c <= 0xd7ff))
            return true;

        // Combining marks: composed with their base, or placed on it.
        return isMark (hb_unicode_general_category (hb_unicode_funcs_get_default(), (hb_codepoint_t) c));
    }

    bool isControl (uint32_t c)
    {
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }

    bool hasOwnScript (hb_script_t script)
    {
        return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
    }

    // Reads the horizontal header's ascender and descender, which FreeType (and so
    // JUCE's typeface) normalises glyph heights by.
    int getHheaHeight (hb_face_t* face)
    {
        // The table comes with a reference that must be released below. A font without the table
        // yields an empty blob, so the height stays 0 and create() refuses the font.
        auto* table = hb_face_reference_table (face, HB_TAG ('h', 'h', 'e', 'a'));
        unsigned int length = 0;
        const auto* data = reinterpret_cast<const uint8_t*> (hb_blob_get_data (table, &length));
        int height = 0;

        if (data != nullptr && length >= 8)
        {
            // The values are big-endian and signed. Bytes 04 4C give 1100 and FE D4 give -300, so
            // the height is 1100 - (-300) = 1400 font units.
            const auto ascender  = (int16_t) (uint16_t) ((data[4] << 8) | data[5]);
            const auto descender = (int16_t) (uint16_t) ((data[6] << 8) | data[7]);
            height = ascender - descender;
        }

        hb_blob_destroy (table);
        return height;
    }

    // Where one glyph's outline goes into a cluster's path.
    struct OutlineTarget
    {
        juce::Path& path;
        float x, y;         // glyph origin, font units, y up
        float scale;        // font units to normalised units

        float px (float fx) const noexcept  { return (x + fx) * scale; }
        // JUCE's y axis runs down and the font's runs up, hence the minus: with y = 0 and a scale
        // of 1/1400, a point 700 units above the baseline lands at -0.5.
        float py (float fy) const noexcept  { return -(y + fy) * scale; }
    };

    OutlineTarget& targetOf (void* data)
    {
        return *static_cast<OutlineTarget*> (data);
    }

    // Translates HarfBuzz's outline callbacks into juce::Path calls. The lambdas capture nothing,
    // because HarfBuzz takes plain function pointers; the path and its placement arrive through
    // the data pointer, which must be an OutlineTarget. The caller owns the returned object.
    hb_draw_funcs_t* createDrawFuncs()
    {
        auto* funcs = hb_draw_funcs_create();

        hb_draw_funcs_set_move_to_func (funcs, [] (hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
        {
            auto& t = targetOf (data);
            t.path.startNewSubPath (t.px (x), t.py (y));
        }, nullptr, nullptr);

        hb_draw_funcs_set_line_to_func (funcs, [] (hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
        {
            auto& t = targetOf (data);
            t.path.lineTo (t.px (x), t.py (y));
        }, nullptr, nullptr);

        hb_draw_funcs_set_quadratic_to_func (funcs, [] (hb_draw_funcs_t*, void* data, hb_draw_state_t*,
                                                        float cx, float cy, float x, float y, void*)
        {
            auto& t = targetOf (data);
            t.path.quadraticTo (t.px (cx), t.py (cy), t.px (x), t.py (y));
        }, nullptr, nullptr);

        hb_draw_funcs_set_cubic_to_func (funcs, [] (hb_draw_funcs_t*, void* data, hb_draw_state_t*,
                                                    float c1x, float c1y, float c2x, float c2y, float x, float y, void*)
        {
            auto& t = targetOf (data);
            t.path.cubicTo (t.px (c1x), t.py (c1y), t.px (c2x), t.py (c2y), t.px (x), t.py (y));
        }, nullptr, nullptr);

        hb_draw_funcs_set_close_path_func (funcs, [] (hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*)
        {
            targetOf (data).path.closeSubPath();
        }, nullptr, nullptr);

        hb_draw_funcs_make_immutable (funcs);
        return funcs;
    }
}
}

//==============================================================================
juce::Typeface::Ptr ShapingTypeface::create (const void* fontData, size_t fontDataSize, juce::Typeface::Ptr juceTypefaceOverData)
{
    // HarfBuzz takes the length as an unsigned int, so a larger size would be cut off by the cast
    // below.
    if (fontData == nullptr || fontDataSize == 0 || fontDataSize > (size_t) std::numeric_limits<unsigned int>::max())
        return nullptr;

    // Read-only mode makes no copy: the font data must outlive the typeface.
    auto* blob = hb_blob_create (static_cast<const char*> (fontData), (unsigned int) fontDataSize,
                                 HB_MEMORY_MODE_READONLY, nullptr, nullptr);

    // JUCE's FreeType typeface does not survive data that is not a font: check first.
    auto* probe = hb_face_create (blob, 0);
    // HarfBuzz gives an empty face with no glyphs for data it cannot read, so the count detects
    // that. The height must be positive because the constructor divides by it.
    const bool usable = hb_face_get_glyph_count (probe) > 0 && FILE_LOCAL::getHheaHeight (probe) > 0;
    hb_face_destroy (probe);

    if (! usable)
    {
        hb_blob_destroy (blob);
        return nullptr;
    }

    if (juceTypefaceOverData == nullptr)
        juceTypefaceOverData = juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize);

    // The new typeface takes over this function's blob reference and releases it in its
    // destructor.
    return new ShapingTypeface (std::move (juceTypefaceOverData), blob);
}

// The base copies the name and style before the pointer is moved into the member. The HarfBuzz
// font keeps its default scale of one unit per font unit, so unitScale alone turns its positions
// into JUCE's normalised ones: at a height of 1400, an advance of 700 becomes 0.5.
ShapingTypeface::ShapingTypeface (juce::Typeface::Ptr juceTypefaceToUse, hb_blob_t* fontBlob)
    : juce::Typeface (juceTypefaceToUse->getName(), juceTypefaceToUse->getStyle()),
      juceTypeface (std::move (juceTypefaceToUse)),
      blob (fontBlob),
      face (hb_face_create (fontBlob, 0)),
      font (hb_font_create (face)),
      buffer (hb_buffer_create()),
      drawFuncs (FILE_LOCAL::createDrawFuncs()),
      unitScale (1.0f / (float) FILE_LOCAL::getHheaHeight (face))
{
    hb_font_make_immutable (font);
    // This must be the first entry, as index 0 belongs to emptyGlyph; the first real cluster then
    // gets 0x01000001.
    clusterPaths.emplace_back();    // the empty glyph
}

ShapingTypeface::~ShapingTypeface()
{
    hb_draw_funcs_destroy (drawFuncs);
    hb_buffer_destroy (buffer);
    hb_font_destroy (font);
    hb_face_destroy (face);
    hb_blob_destroy (blob);
}

//==============================================================================
bool ShapingTypeface::needsShaping (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (FILE_LOCAL::characterNeedsShaping ((uint32_t) t.getAndAdvance()))
            return true;

    return false;
}

int ShapingTypeface::getShapingCount() const
{
    const juce::ScopedLock sl (lock);
    return shapingCount;
}

float ShapingTypeface::getAscent() const                { return juceTypeface->getAscent(); }
float ShapingTypeface::getDescent() const               { return juceTypeface->getDescent(); }
float ShapingTypeface::getHeightToPointsFactor() const  { return juceTypeface->getHeightToPointsFactor(); }
bool ShapingTypeface::isHinted() const                  { return juceTypeface->isHinted(); }

float ShapingTypeface::getStringWidth (const juce::String& text)
{
    if (! needsShaping (text))
        return juceTypeface->getStringWidth (text);

    const juce::ScopedLock sl (lock);
    // The last offset is the right edge of the last character, and so the width of the whole text.
    return getShaped (text).offsets.back();
}

void ShapingTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (! needsShaping (text))
    {
        juceTypeface->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // The lock is held until both arrays are copied, because another thread's getShaped() could
    // otherwise evict the entry that shaped refers to.
    const juce::ScopedLock sl (lock);
    const auto& shaped = getShaped (text);
    glyphs.addArray (shaped.glyphs.data(), (int) shaped.glyphs.size());
    xOffsets.addArray (shaped.offsets.data(), (int) shaped.offsets.size());
}

bool ShapingTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (! isClusterGlyph (glyphNumber))
        return juceTypeface->getOutlineForGlyph (glyphNumber, path);

    const juce::ScopedLock sl (lock);
    const auto index = (size_t) (glyphNumber - FILE_LOCAL::firstClusterGlyph);

    // Only numbers given out by getClusterGlyph(), and the empty glyph, have a path here.
    if (index >= clusterPaths.size())
        return false;

    path = clusterPaths[index];
    return true;
}

juce::EdgeTable* ShapingTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (! isClusterGlyph (glyphNumber))
        return juceTypeface->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    const juce::ScopedLock sl (lock);
    const auto index = (size_t) (glyphNumber - FILE_LOCAL::firstClusterGlyph);

    // The empty glyph has no outline to rasterise, so null stands for nothing to draw.
    if (index >= clusterPaths.size() || clusterPaths[index].isEmpty())
        return nullptr;

    const auto& path = clusterPaths[index];

    // As JUCE's own typeface rasterises its glyphs.
    return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                path, transform);
}

bool ShapingTypeface::isClusterGlyph (int glyphNumber) const noexcept
{
    return glyphNumber >= FILE_LOCAL::firstClusterGlyph;
}

//==============================================================================
const ShapingTypeface::ShapedText& ShapingTypeface::getShaped (const juce::String& text)
{
    // recentTexts runs from the latest used to the oldest, and textIndex holds iterators into it.
    // Splicing moves an entry to the front without invalidating its iterator.
    if (auto found = textIndex.find (text); found != textIndex.end())
    {
        recentTexts.splice (recentTexts.begin(), recentTexts, found->second);
        return found->second->shaped;
    }

    if (recentTexts.size() >= FILE_LOCAL::maxCachedTexts)
    {
        // The index entry goes first, since its key is read from the list entry. Cluster paths are
        // kept when a text is evicted, because glyph numbers already handed out still refer to
        // them.
        textIndex.erase (recentTexts.back().text);
        recentTexts.pop_back();
    }

    recentTexts.push_front ({ text, shape (text) });
    textIndex.emplace (text, recentTexts.begin());
    // Counts only texts that were really shaped; a cache hit returns before this.
    ++shapingCount;
    return recentTexts.front().shaped;
}

ShapingTypeface::ShapedText ShapingTypeface::shape (const juce::String& text)
{
    std::vector<uint32_t> chars;
    chars.reserve ((size_t) text.length());

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        chars.push_back ((uint32_t) t.getAndAdvance());

    const auto numChars = (int) chars.size();

    // The script of each character: marks, blanks and punctuation belong to the script
    // before them (or, at the start, after them).
    auto* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts ((size_t) numChars, HB_SCRIPT_INVALID);
    auto current = HB_SCRIPT_INVALID;

    for (int i = 0; i < numChars; ++i)
    {
        const auto script = hb_unicode_script (unicode, (hb_codepoint_t) chars[(size_t) i]);

        if (FILE_LOCAL::hasOwnScript (script))
            current = script;

        scripts[(size_t) i] = current;
    }

    const auto firstScript = std::find_if (scripts.begin(), scripts.end(), [] (auto s) { return s != HB_SCRIPT_INVALID; });
    // Gives leading characters without a script the first one found: an opening bracket before
    // Devanagari joins the Devanagari run. A text with no script at all becomes common throughout.
    std::fill (scripts.begin(), firstScript, firstScript != scripts.end() ? *firstScript : HB_SCRIPT_COMMON);

    // Runs of one script, with control characters (line breaks) on their own; a run is
    // shaped when something in it needs it, and laid out by JUCE's typeface otherwise.
    ShapedText result;
    result.glyphs.reserve ((size_t) numChars);
    result.offsets.reserve ((size_t) numChars + 1);
    // The starting edge. Both run methods continue from offsets.back(), so it must exist before
    // the first run.
    result.offsets.push_back (0.0f);

    // For "Am " followed by Devanagari U+0915 U+093F, the blank keeps the Latin script, so the
    // runs are characters 0 to 3, laid out by JUCE, and 3 to 5, shaped.
    for (int start = 0; start < numChars;)
    {
        int end = start + 1;

        if (! FILE_LOCAL::isControl (chars[(size_t) start]))
            while (end < numChars && ! FILE_LOCAL::isControl (chars[(size_t) end]) && scripts[(size_t) end] == scripts[(size_t) start])
                ++end;

        // One such character is enough to shape the whole run, since a mark has to be shaped
        // together with its base.
        const bool shaped = std::any_of (chars.begin() + start, chars.begin() + end, FILE_LOCAL::characterNeedsShaping);

        if (shaped)
            shapeRun (chars, start, end, (int) scripts[(size_t) start], result);
        else
            addJuceRun (chars, start, end, result);

        start = end;
    }

    jassert (result.glyphs.size() == (size_t) numChars);
    return result;
}

void ShapingTypeface::addJuceRun (const std::vector<uint32_t>& chars, int start, int end, ShapedText& result)
{
    juce::String run;
    // Four bytes is the longest UTF-8 form of a character, so the appends below need no
    // reallocation.
    run.preallocateBytes ((size_t) (end - start) * 4);

    for (int i = start; i < end; ++i)
        run += (juce::juce_wchar) chars[(size_t) i];

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    juceTypeface->getGlyphPositions (run, glyphs, offsets);

    const auto x = result.offsets.back();

    for (int i = 0; i < end - start; ++i)
    {
        result.glyphs.push_back (glyphs[i]);
        // JUCE's offsets start at 0 for each run. Its first one is skipped because it equals the
        // edge already stored: with x = 2.0, offsets 0, 0.5 and 1.1 add 2.5 and 3.1.
        result.offsets.push_back (x + offsets[i + 1]);
    }
}

void ShapingTypeface::shapeRun (const std::vector<uint32_t>& chars, int start, int end, int script, ShapedText& result)
{
    const auto numChars = (int) chars.size();

    // The buffer is shared by all runs, so the glyphs of the last one must go first.
    hb_buffer_clear_contents (buffer);
    // The whole text is passed with the run as a range in it, so HarfBuzz sees the neighbouring
    // characters as context, and cluster values are indices into chars rather than into the run.
    hb_buffer_add_utf32 (buffer, chars.data(), numChars,
                         (unsigned int) start, end - start);
    hb_buffer_set_direction (buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script (buffer, (hb_script_t) script);
    // Marks share their base's cluster, and in left-to-right text cluster values never decrease,
    // which the loop below depends on.
    hb_buffer_set_cluster_level (buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    hb_buffer_set_flags (buffer, (hb_buffer_flags_t) ((start == 0 ? HB_BUFFER_FLAG_BOT : 0)
                                                      | (end == numChars ? HB_BUFFER_FLAG_EOT : 0)));
    hb_shape (font, buffer, nullptr, 0);

    unsigned int numGlyphs = 0;
    const auto* infos = hb_buffer_get_glyph_infos (buffer, &numGlyphs);
    const auto* positions = hb_buffer_get_glyph_positions (buffer, &numGlyphs);

    const auto runX = result.offsets.back();
    // The pen is summed in whole font units and scaled only when stored, so rounding errors do not
    // build up along the run.
    int pen = 0;            // font units from the run's start
    int nextChar = start;
    std::vector<int> key;

    const auto addGlyph = [&] (int glyphNumber)
    {
        result.glyphs.push_back (glyphNumber);
        // The pen has already moved past the glyph, so this is its right edge. An empty glyph
        // leaves the pen alone and thus has no width.
        result.offsets.push_back (runX + (float) pen * unitScale);
    };

    // Take U+0915 U+093F at characters 3 and 4: the vowel sign's glyph is drawn first, but both
    // glyphs carry cluster 3. They become one cluster glyph for character 3, and character 4 gets
    // the empty glyph.
    for (unsigned int g = 0; g < numGlyphs;)
    {
        // One cluster: its glyphs, and the characters up to the next cluster.
        const auto clusterStart = juce::jmax (nextChar, (int) infos[g].cluster);
        auto gEnd = g + 1;

        // Glyphs of one cluster follow each other; the first with a higher value starts the next.
        while (gEnd < numGlyphs && (int) infos[gEnd].cluster <= clusterStart)
            ++gEnd;

        // A cluster covers at least one character and stays within the run; the last one takes all
        // that remain.
        const auto clusterEnd = gEnd < numGlyphs ? juce::jlimit (clusterStart + 1, end, (int) infos[gEnd].cluster) : end;

        while (nextChar < clusterStart)     // characters no glyph stands for
        {
            addGlyph (FILE_LOCAL::emptyGlyph);
            ++nextChar;
        }

        // A cluster of one character drawn by the font's own glyph for it, unmoved, is
        // drawn by JUCE's typeface, under JUCE's number for that glyph.
        const auto first = chars[(size_t) clusterStart];
        hb_codepoint_t nominal = 0;
        int glyphNumber = -1;

        // The advance is not compared, since it does not change the outline: the pen uses
        // HarfBuzz's advance either way, so kerning is kept.
        if (clusterEnd - clusterStart == 1 && gEnd - g == 1
             && positions[g].x_offset == 0 && positions[g].y_offset == 0
             && hb_font_get_nominal_glyph (font, (hb_codepoint_t) first, &nominal)
             && nominal == infos[g].codepoint)
            glyphNumber = getJuceGlyph (first);

        int clusterAdvance = 0;
        key.clear();

        // The key holds a glyph index, x and y for each glyph, with x counted from the cluster's
        // start. A glyph 10 of advance 600, then a glyph 20 offset by (-150, 30), give 10, 0, 0,
        // 20, 450, 30.
        for (auto i = g; i < gEnd; ++i)
        {
            key.push_back ((int) infos[i].codepoint);
            key.push_back (clusterAdvance + positions[i].x_offset);
            key.push_back (positions[i].y_offset);
            clusterAdvance += positions[i].x_advance;
        }

        if (glyphNumber < 0)
            glyphNumber = getClusterGlyph (key);

        pen += clusterAdvance;
        addGlyph (glyphNumber);

        // Characters merged into the cluster still need entries, as JUCE's layout expects one
        // glyph per character.
        for (nextChar = clusterStart + 1; nextChar < clusterEnd; ++nextChar)
            addGlyph (FILE_LOCAL::emptyGlyph);

        g = gEnd;
    }

    // The last cluster reaches the run's end, so this has work only when HarfBuzz returned no
    // glyphs at all.
    while (nextChar < end)
    {
        addGlyph (FILE_LOCAL::emptyGlyph);
        ++nextChar;
    }
}

int ShapingTypeface::getJuceGlyph (uint32_t character)
{
    // JUCE's glyph numbers are the typeface's own affair: character codes in JUCE's Linux
    // typeface, glyph indices of the font in its Windows ones.
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    juceTypeface->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) character), glyphs, offsets);
    // -1 sends the caller to a cluster glyph instead. This happens when JUCE counts the character
    // as two UTF-16 units, or when its number would fall into the cluster range.
    return glyphs.size() == 1 && ! isClusterGlyph (glyphs[0]) ? glyphs[0] : -1;
}

// Equal keys mean equal outlines, so a cluster repeated in other texts shares one number and one
// path. The font size plays no part, as paths are normalised.
int ShapingTypeface::getClusterGlyph (const std::vector<int>& key)
{
    if (auto found = clusterGlyphs.find (key); found != clusterGlyphs.end())
        return found->second;

    juce::Path path;

    // Draws the glyphs into one path, each at its own place in the cluster; scaling happens in the
    // target.
    for (size_t i = 0; i + 2 < key.size(); i += 3)
    {
        FILE_LOCAL::OutlineTarget target { path, (float) key[i + 1], (float) key[i + 2], unitScale };
        hb_font_get_glyph_shape (font, (hb_codepoint_t) key[i], drawFuncs, &target);
    }

    // The number is taken before the path is added, so that it matches the path's index. Entries
    // are only ever appended, which keeps earlier numbers valid.
    const auto glyphNumber = FILE_LOCAL::firstClusterGlyph + (int) clusterPaths.size();
    clusterPaths.push_back (std::move (path));
    clusterGlyphs.emplace (key, glyphNumber);
    return glyphNumber;
}
