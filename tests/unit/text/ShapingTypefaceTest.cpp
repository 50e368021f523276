// The embedded typeface on the real embedded font: Hindi drawn shaped through every JUCE
// text path, everything else drawn exactly as JUCE's own typeface draws it, measuring
// matching drawing, and shaped text cached.

#include "support/GlyphIndexTypeface.h"
#include "support/TextPictures.h"
#include "ui/text/EmbeddedFontData.h"
#include "ui/text/EmbeddedTypeface.h"
#include "ui/text/ShapingTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
    {
        juce::String text;

        for (auto c : codePoints)
            text += c;

        return text;
    }

    // Written as code points so the tests do not depend on their own encoding.
    const juce::String hindi = fromCodePoints ({ 0x939, 0x93f, 0x902, 0x926, 0x940 });        // हिंदी
    const juce::String ha = fromCodePoints ({ 0x939 });                                        // ह
    const juce::String ksha = fromCodePoints ({ 0x915, 0x94d, 0x937 });                        // क्ष
    const juce::String newChordBank = fromCodePoints ({ 0x928, 0x92f, 0x93e, ' ', 0x915, 0x949, 0x930, 0x94d, 0x921, ' ',
                                                        0x92c, 0x948, 0x902, 0x915, ' ', 0x92c, 0x928, 0x93e, 0x90f, 0x901 });  // नया कॉर्ड बैंक बनाएँ

    ShapingTypeface& embedded()
    {
        auto* typeface = dynamic_cast<ShapingTypeface*> (getEmbeddedTypeface().get());
        jassert (typeface != nullptr);
        return *typeface;
    }

    // JUCE's own typeface over the same font data, for comparison.
    juce::Typeface::Ptr juceTypeface()
    {
        static const auto typeface = juce::Typeface::createSystemTypefaceFor (VornOrvelResources::VornOrvelSans_ttf,
                                                                              (size_t) VornOrvelResources::VornOrvelSans_ttfSize);
        return typeface;
    }

    juce::Font juceFont (float height)
    {
        return juce::Font (juceTypeface()).withHeight (height);
    }

    // The shaping typeface as the Windows build makes it: over a typeface that numbers
    // glyphs by the font's glyph index and counts text in UTF-16 units.
    juce::Font windowsLikeFont (float height)
    {
        static const auto typeface = ShapingTypeface::create (VornOrvelResources::VornOrvelSans_ttf,
                                                              (size_t) VornOrvelResources::VornOrvelSans_ttfSize,
                                                              new GlyphIndexTypeface (VornOrvelResources::VornOrvelSans_ttf,
                                                                                      (size_t) VornOrvelResources::VornOrvelSans_ttfSize));
        return juce::Font (typeface).withHeight (height);
    }

    class ShapingTypefaceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // As the look-and-feel installs it: every font made from a height uses it.
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (getEmbeddedTypeface());
        }
    };
}

TEST_F (ShapingTypefaceTest, FontsMadeFromAHeightUseTheEmbeddedTypeface)
{
    EXPECT_EQ (juce::Font (19.0f).getTypefacePtr().get(), getEmbeddedTypeface().get());
    EXPECT_EQ (juce::Font (15.0f, juce::Font::bold).getTypefacePtr().get(), getEmbeddedTypeface().get());
    EXPECT_EQ (getEmbeddedTypeface()->getName(), "VornOrvel Sans");
    EXPECT_EQ (getEmbeddedTypeface().get(), getEmbeddedTypeface().get()) << "made once per process";
}

TEST_F (ShapingTypefaceTest, OnlyTextThatNeedsShapingIsShaped)
{
    struct Case { juce::String text; bool shaped; };
    const Case cases[] {
        { "Generate new chord bank", false },
        { fromCodePoints ({ 0x420, 0x443, 0x441, 0x441, 0x43a, 0x438, 0x439 }), false },   // Русский
        { fromCodePoints ({ 0x65e5, 0x672c, 0x8a9e }), false },                             // 日本語
        { fromCodePoints ({ 0xd55c, 0xad6d, 0xc5b4 }), false },                             // 한국어 (syllables)
        { fromCodePoints ({ 'E', 's', 'p', 'a', 0xf1, 'o', 'l' }), false },                 // precomposed ñ
        { hindi, true },
        { "Hindi: " + hindi, true },
        { fromCodePoints ({ 'n', 0x303 }), true },                                          // n + combining tilde
        { fromCodePoints ({ 0x1112, 0x1161, 0x11ab }), true },                              // conjoining jamo
        { fromCodePoints ({ 'a', 0x1f600, 'b' }), true },                                   // outside the BMP
    };

    for (const auto& c : cases)
        EXPECT_EQ (ShapingTypeface::needsShaping (c.text), c.shaped) << c.text;
}

// The vowel sign of "हि" is written after the consonant but drawn before it. Found by
// looking for the pixels of a lone ह inside the drawn word: it must have moved right, with
// the vowel sign's ink to its left.
TEST_F (ShapingTypefaceTest, VowelSignIIsDrawnLeftOfTheConsonantItFollows)
{
    const auto font = juce::Font (60.0f);
    const auto word = drawLine (font, hindi, 20, 70, 300, 100);
    const auto consonant = drawLine (font, ha, 20, 70, 300, 100);

    const auto found = locate (consonant, word, 40);
    EXPECT_LT (found.missedShare, 0.05) << "the consonant is not drawn whole";
    EXPECT_EQ (found.dy, 0);
    EXPECT_GT (found.dx, 6) << "the consonant was not moved right to make room for the vowel sign";
    EXPECT_LT (inkBounds (word).getX(), inkBounds (consonant).getX() + found.dx - 6) << "nothing drawn left of the consonant";

    // JUCE's own layout, one glyph per character, leaves the consonant first: what the
    // test tells apart.
    const auto unshaped = drawLine (juceFont (60.0f), hindi, 20, 70, 300, 100);
    const auto unshapedFound = locate (consonant, unshaped, 40);
    EXPECT_LE (std::abs (unshapedFound.dx), 1);
    EXPECT_GE (inkBounds (unshaped).getX(), inkBounds (consonant).getX() - 1);
}

TEST_F (ShapingTypefaceTest, ConjunctIsDrawnAsFewerGlyphsThanCharacters)
{
    const auto font = juce::Font (40.0f);

    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (font, ksha, 0.0f, 0.0f);
    ASSERT_EQ (arrangement.getNumGlyphs(), ksha.length()) << "JUCE pairs glyph i with character i";

    int inked = 0;

    for (auto& glyph : arrangement)
    {
        juce::Path outline;
        glyph.createPath (outline);
        inked += outline.isEmpty() ? 0 : 1;
    }

    EXPECT_EQ (inked, 1);

    // Without shaping, the virama shows and the two consonants stand side by side.
    EXPECT_LT (font.getStringWidthFloat (ksha), juceFont (40.0f).getStringWidthFloat (ksha));
    EXPECT_FALSE (samePixels (drawLine (font, ksha, 10, 60), drawLine (juceFont (40.0f), ksha, 10, 60)));
}

TEST_F (ShapingTypefaceTest, ShapedWidthIsTheWidthDrawn)
{
    for (auto height : { 13.0f, 19.0f, 27.5f })
    {
        const auto font = juce::Font (height);
        const auto width = font.getStringWidthFloat (newChordBank);

        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (font, newChordBank, 0.0f, 0.0f);
        ASSERT_EQ (arrangement.getNumGlyphs(), newChordBank.length());
        EXPECT_NEAR (arrangement.getGlyph (arrangement.getNumGlyphs() - 1).getRight(), width, 0.001f) << height;

        // A label as wide as its measured text shows the text as it is: not squeezed, not
        // cut short.
        const auto labelWidth = font.getStringWidth (newChordBank);
        const auto drawInBox = [&] (int boxWidth)
        {
            auto image = makeCanvas (600, 60);
            juce::Graphics g (image);
            g.setColour (juce::Colours::black);
            g.setFont (font);
            g.drawFittedText (newChordBank, 10, 0, boxWidth, 60, juce::Justification::centredLeft, 1, 1.0f);
            return image;
        };

        const auto inLabel = drawInBox (labelWidth);
        EXPECT_TRUE (samePixels (inLabel, drawInBox (500))) << height;

        const auto ink = inkBounds (inLabel);
        EXPECT_GE (ink.getX(), 10 - 1) << height;
        EXPECT_LE (ink.getRight(), 10 + labelWidth + 1) << height;
        EXPECT_GT (ink.getRight(), 10 + labelWidth - height) << height;
    }
}

TEST_F (ShapingTypefaceTest, HindiTooWideForItsBoxEndsInAnEllipsisInsideIt)
{
    const auto font = juce::Font (20.0f);
    const auto boxWidth = font.getStringWidth (newChordBank) / 2;

    juce::GlyphArrangement arrangement;
    arrangement.addCurtailedLineOfText (font, newChordBank, 0.0f, 0.0f, (float) boxWidth, true);

    ASSERT_GE (arrangement.getNumGlyphs(), 4);
    EXPECT_LT (arrangement.getNumGlyphs(), newChordBank.length() + 3);
    EXPECT_LE (arrangement.getBoundingBox (0, -1, true).getRight(), (float) boxWidth + 1.0f);

    for (int i = arrangement.getNumGlyphs() - 3; i < arrangement.getNumGlyphs(); ++i)
        EXPECT_EQ (arrangement.getGlyph (i).getCharacter(), '.');

    auto image = makeCanvas (400, 40);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawText (newChordBank, 10, 0, boxWidth, 40, juce::Justification::centredLeft, true);
    }

    EXPECT_LE (inkBounds (image).getRight(), 10 + boxWidth + 1);
}

TEST_F (ShapingTypefaceTest, TextThatNeedsNoShapingDrawsTheSamePixelsAsJuce)
{
    const juce::String texts[] {
        "Generate new chord bank",
        "E.g. \"Make these chords more complex\", (+2) 1.4.2 " + fromCodePoints ({ 0x2192 }) + " 1.5.0",
        fromCodePoints ({ 0x421, 0x43e, 0x437, 0x434, 0x430, 0x442, 0x44c, ' ', 0x431, 0x430, 0x43d, 0x43a }),
        fromCodePoints ({ 0x65b0, 0x3057, 0x3044, 0x30b3, 0x30fc, 0x30c9, 0x3092, 0x4f5c, 0x308b }),
        fromCodePoints ({ 0xcf54, 0xb4dc, ' ', 0xbc45, 0xd06c, ' ', 0xc0dd, 0xc131 }),
        fromCodePoints ({ 'F', 'r', 'a', 'n', 0xe7, 'a', 'i', 's', ' ', 'P', 'o', 'r', 't', 'u', 'g', 'u', 0xea, 's' }),
    };

    for (const auto& text : texts)
    {
        for (auto height : { 13.0f, 19.0f, 27.3f })
        {
            EXPECT_EQ (juce::Font (height).getStringWidthFloat (text), juceFont (height).getStringWidthFloat (text)) << text;
            EXPECT_TRUE (samePixels (drawLine (juce::Font (height), text, 5, 50, 700, 70),
                                     drawLine (juceFont (height), text, 5, 50, 700, 70)))
                << text << " at " << height;
        }
    }
}

TEST_F (ShapingTypefaceTest, LatinBeforeHindiKeepsJucesLayout)
{
    const juce::String prefix = "Hindi (";
    const auto text = prefix + hindi + ")";
    const auto font = juce::Font (20.0f);

    juce::Array<int> glyphs, juceGlyphs;
    juce::Array<float> offsets, juceOffsets;
    font.getGlyphPositions (text, glyphs, offsets);
    juceFont (20.0f).getGlyphPositions (prefix, juceGlyphs, juceOffsets);

    ASSERT_EQ (glyphs.size(), text.length());

    for (int i = 0; i < prefix.length(); ++i)
    {
        EXPECT_EQ (glyphs[i], juceGlyphs[i]) << i;
        EXPECT_FLOAT_EQ (offsets[i + 1], juceOffsets[i + 1]) << i;
    }

    for (int i = 0; i + 1 < offsets.size(); ++i)
        EXPECT_LE (offsets[i], offsets[i + 1]) << "positions run left to right";
}

TEST_F (ShapingTypefaceTest, TextLayoutAndMultiLineTextAreShapedToo)
{
    const auto font = juce::Font (40.0f);
    const auto line = drawLine (font, hindi, 10, 50, 300, 140);

    // juce::TextLayout, as used by AttributedString drawing.
    {
        juce::AttributedString attributed;
        attributed.append (hindi, font, juce::Colours::black);

        juce::TextLayout layout;
        layout.createLayout (attributed, 1000.0f);

        auto image = makeCanvas (300, 140);
        juce::Graphics g (image);
        layout.draw (g, { 10.0f, 50.0f - font.getAscent(), 1000.0f, 100.0f });
        EXPECT_TRUE (samePixels (image, line));
    }

    // Text with a line break goes through the justified-lines path.
    {
        auto image = makeCanvas (300, 140);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawMultiLineText (hindi + "\n" + hindi, 10, 50, 300);

        const auto split = 50 + (int) std::ceil (font.getDescent());
        auto firstLine = image.createCopy();
        firstLine.clear ({ 0, split, 300, 140 - split });
        EXPECT_TRUE (samePixels (firstLine, line));

        auto secondLine = image.createCopy();
        secondLine.clear ({ 0, 0, 300, split });
        const auto found = locate (line, secondLine, 60);
        EXPECT_EQ (found.dx, 0);
        EXPECT_GT (found.dy, 30);
        EXPECT_LT (found.missedShare, 0.01);
    }
}

TEST_F (ShapingTypefaceTest, TextTypedIntoATextEditorIsShaped)
{
    juce::TextEditor editor;
    editor.setFont (juce::Font (40.0f));
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setCaretVisible (false);
    editor.setBounds (0, 0, 300, 80);
    editor.insertTextAtCaret (hindi);

    auto image = makeCanvas (300, 80);
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    const auto consonant = drawLine (juce::Font (40.0f), ha, 100, 40, 300, 80);
    const auto found = locate (consonant, image, 100);
    EXPECT_LT (found.missedShare, 0.15) << "the consonant is not drawn whole (its edges may differ: the editor "
                                            "places it at another fraction of a pixel)";
    EXPECT_LT (inkBounds (image).getX(), inkBounds (consonant).getX() + found.dx - 4) << "the vowel sign is not left of ह";
}

TEST_F (ShapingTypefaceTest, NothingIsShapedAgainWhileTheTextIsUnchanged)
{
    auto& typeface = embedded();

    // A text no other test draws, so the first drawing shapes it.
    const auto text = newChordBank + " " + hindi + " 1";
    const auto before = typeface.getShapingCount();

    auto image = makeCanvas (500, 60);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);

    for (auto height : { 13.0f, 19.0f, 13.0f, 27.0f })
    {
        g.setFont (height);
        g.drawText (text, 0, 0, 500, 60, juce::Justification::centred, false);
        (void) juce::Font (height).getStringWidthFloat (text);
    }

    EXPECT_EQ (typeface.getShapingCount(), before + 1);

    g.drawText ("Generate new chord bank", 0, 0, 500, 60, juce::Justification::centred, false);
    EXPECT_EQ (typeface.getShapingCount(), before + 1) << "Latin text is not shaped";

    g.drawText (text + "2", 0, 0, 500, 60, juce::Justification::centred, false);
    EXPECT_EQ (typeface.getShapingCount(), before + 2) << "a changed text is shaped";
}

// The font has no Thai and no emoji: such characters show the font's empty box, with its
// width, in text that is shaped and in text that is not.
TEST_F (ShapingTypefaceTest, CharactersTheFontLacksShowAsItsBox)
{
    const auto font = juce::Font (30.0f);

    for (auto missing : { (juce::juce_wchar) 0x0e01, (juce::juce_wchar) 0x1f600 })
    {
        for (const auto& around : { juce::String ("a"), ha })
        {
            const auto text = around + juce::String::charToString (missing) + around;
            const auto width = font.getStringWidthFloat (text);
            EXPECT_GT (width, 2.0f * font.getStringWidthFloat (around) + 5.0f) << text;

            const auto image = drawLine (font, text, 10, 40, 300, 60);
            EXPECT_GT (countInk (image), countInk (drawLine (font, around + around, 10, 40, 300, 60))) << text;
        }
    }
}

// JUCE's Windows typeface numbers glyphs by the font's glyph index, not by character
// code: the characters HarfBuzz leaves one to one must still be drawn as themselves.
TEST_F (ShapingTypefaceTest, ShapedTextDrawsTheSameOverATypefaceThatNumbersGlyphsByIndex)
{
    for (const auto& text : { newChordBank, "Hindi: " + hindi + " 1.4.2", ksha + " 12" })
    {
        const auto expected = drawLine (juce::Font (24.0f), text, 5, 40, 600, 60);
        EXPECT_TRUE (samePixels (drawLine (windowsLikeFont (24.0f), text, 5, 40, 600, 60), expected)) << text;
        EXPECT_EQ (windowsLikeFont (24.0f).getStringWidthFloat (text), juce::Font (24.0f).getStringWidthFloat (text)) << text;
    }
}

// A character outside the Basic Multilingual Plane is two UTF-16 units, and so two glyphs,
// to JUCE's Windows typeface; JUCE's layout pairs glyph i with character i. It takes one
// glyph (the font's box), inside a shaped run, beside one, and in text with no Hindi.
TEST_F (ShapingTypefaceTest, CharacterOutsideTheBasicPlaneIsOneGlyphOnEveryPlatform)
{
    const auto emoji = juce::String::charToString ((juce::juce_wchar) 0x1f600);

    for (const auto& text : { hindi + emoji + hindi, "a" + emoji + "b " + hindi, "a" + emoji + "b" })
    {
        for (const auto& font : { juce::Font (30.0f), windowsLikeFont (30.0f) })
        {
            juce::GlyphArrangement arrangement;
            arrangement.addLineOfText (font, text, 0.0f, 0.0f);
            ASSERT_EQ (arrangement.getNumGlyphs(), text.length()) << text;
            EXPECT_EQ (arrangement.getGlyph (text.length() - 1).getCharacter(), text.getLastCharacter()) << text;
        }

        EXPECT_TRUE (samePixels (drawLine (windowsLikeFont (30.0f), text, 5, 40, 400, 60),
                                 drawLine (juce::Font (30.0f), text, 5, 40, 400, 60))) << text;
    }
}

TEST_F (ShapingTypefaceTest, DataThatIsNotAFontGivesNoTypeface)
{
    const char notAFont[] = "This is not a font, but it is long enough to look at.";
    EXPECT_EQ (ShapingTypeface::create (notAFont, sizeof (notAFont)), nullptr);
    EXPECT_EQ (ShapingTypeface::create (nullptr, 0), nullptr);
}
