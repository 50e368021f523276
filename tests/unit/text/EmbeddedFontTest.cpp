// The embedded font: every character the interface can show in any of the ten languages
// has a glyph in it (read from its character map), and pictures of each language's texts
// for a person to look at.

#include "core/app/Languages.h"
#include "support/PicturesFolder.h"
#include "support/TextPictures.h"
#include "ui/text/EmbeddedFontData.h"
#include "ui/text/EmbeddedTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>
#include <hb.h>

#include <set>

namespace
{
    // The font's character map.
    class CharacterMap
    {
    public:
        // HarfBuzz collects the mapped code points into its own set, which is copied into a
        // std::set so that the HarfBuzz objects can be released before the constructor ends.
        CharacterMap()
        {
            // The blob refers to the embedded bytes in place. They are static data, so no destroy
            // callback is needed.
            auto* blob = hb_blob_create (VornOrvelResources::VornOrvelSans_ttf,
                                         (unsigned int) VornOrvelResources::VornOrvelSans_ttfSize,
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
            auto* face = hb_face_create (blob, 0);
            auto* set = hb_set_create();
            hb_face_collect_unicodes (face, set);

            // HB_SET_VALUE_INVALID as the starting value asks for the first member; hb_set_next
            // returns false after the last one.
            for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next (set, &c);)
                mapped.insert ((juce::juce_wchar) c);

            hb_set_destroy (set);
            hb_face_destroy (face);
            hb_blob_destroy (blob);
        }

        bool has (juce::juce_wchar c) const   { return mapped.count (c) > 0; }
        size_t size() const                   { return mapped.size(); }

        // The characters of text that the font lacks, as U+ codes; line breaks need none.
        juce::String missingFrom (const juce::String& text) const
        {
            // An empty result means nothing is missing, which is what the tests compare with. Each
            // code is listed once however often it occurs, padded to at least four digits: a
            // missing 0xe9 gives "U+00E9".
            juce::StringArray missing;

            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                // Steps by whole code points, so a character of several bytes is looked up once,
                // as one character.
                const auto c = p.getAndAdvance();

                if (c != '\n' && ! has (c))
                    missing.addIfNotAlreadyThere ("U+" + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4));
            }

            return missing.joinIntoString (" ");
        }

    private:
        std::set<juce::juce_wchar> mapped;
    };

    // Built on first use and then shared, so the font is read once for all the tests.
    const CharacterMap& characterMap()
    {
        static const CharacterMap map;
        return map;
    }

    // The language must have a translation: callers check for nullptr first, or know the language
    // has one. The final true makes lookups ignore the case of the keys.
    std::unique_ptr<juce::LocalisedStrings> translationsOf (const Language& language)
    {
        return std::make_unique<juce::LocalisedStrings> (juce::String::fromUTF8 (language.translation, language.translationSize), true);
    }

    // Both ends are included: 0x2190 to 0x2193 gives four characters.
    juce::String rangeText (juce::juce_wchar first, juce::juce_wchar last)
    {
        juce::String text;

        for (auto c = first; c <= last; ++c)
            text += c;

        return text;
    }

    // English texts of the interface, and a few in each language's picture.
    const char* const pictureTexts[] {
        "Settings", "Chord Library", "Generate new chord bank", "Need inspiration?", "Favorite chord",
        "Have a different idea? Start a new session instead.",
        "Orvel your next big idea with AI. \nLog in to get started.",
        "Invite friends with your referral link to earn 10 credits each",
    };

}

TEST (EmbeddedFont, IsATrueTypeFontOfItsOwnName)
{
    // A coarse bound that fails when the resource is empty or only a fraction of the font.
    ASSERT_GT (VornOrvelResources::VornOrvelSans_ttfSize, 1000000);
    EXPECT_EQ (juce::String (VornOrvelResources::VornOrvelSans_ttf, 4), juce::String (juce::CharPointer_UTF8 ("\x00\x01\x00\x00"), 4));

    auto typeface = juce::Typeface::createSystemTypefaceFor (VornOrvelResources::VornOrvelSans_ttf,
                                                             (size_t) VornOrvelResources::VornOrvelSans_ttfSize);
    EXPECT_EQ (typeface->getName(), "VornOrvel Sans");
    EXPECT_EQ (typeface->getStyle(), "Regular");
}

TEST (EmbeddedFont, HasAGlyphForEveryLanguageName)
{
    for (const auto& language : languages)
        EXPECT_EQ (characterMap().missingFrom (language.displayName), "") << language.code;
}

TEST (EmbeddedFont, HasAGlyphForEveryCharacterOfEveryTranslation)
{
    int entries = 0;

    for (const auto& language : languages)
    {
        // A language without a translation shows the English texts themselves, and those are the
        // keys checked for the other languages.
        if (language.translation == nullptr)
            continue;

        const auto strings = translationsOf (language);
        // A reference into the object that strings owns, so strings has to live as long as the
        // loop.
        const auto& mappings = strings->getMappings();

        for (int i = 0; i < mappings.size(); ++i)
        {
            const auto key = mappings.getAllKeys()[i];
            // Key and translation are both checked, because the key is the text shown in English.
            EXPECT_EQ (characterMap().missingFrom (key), "") << language.code << ": " << key;
            EXPECT_EQ (characterMap().missingFrom (mappings[key]), "") << language.code << ": " << mappings[key];
            ++entries;
        }
    }

    // The checks above also pass when there is nothing to loop over. Requiring more than 540
    // entries makes translations that fail to parse show up as a failure.
    EXPECT_GT (entries, 9 * 60);
}

// The interface's own English texts are printable ASCII, plus the arrow of the update
// popup's version line; texts typed or received (prompts, chord and bank names) may hold
// accented Latin, Cyrillic, kana, Hangul or common CJK ideographs.
TEST (EmbeddedFont, HasAGlyphForEveryCharacterTheInterfaceShowsOrUsersType)
{
    struct Range { juce::juce_wchar first, last; const char* name; };
    // Every code point from first to last must have a glyph, so the limits keep clear of
    // unassigned ones: hiragana starts at 0x3041 and ends at 0x3096 because 0x3040 and 0x3097 are
    // not characters. The Hangul row alone asks for 11172 syllables.
    const Range ranges[] {
        { 0x0020, 0x007e, "printable ASCII" },
        { 0x00a0, 0x00ff, "Latin-1 supplement" },
        { 0x0100, 0x017f, "Latin extended A" },
        { 0x0400, 0x045f, "Cyrillic" },
        { 0x0900, 0x0963, "Devanagari letters and signs" },
        { 0x0964, 0x097f, "Devanagari punctuation and digits" },
        { 0x2010, 0x2027, "general punctuation" },
        { 0x2190, 0x2193, "arrows" },
        { 0x3000, 0x303f, "CJK symbols and punctuation" },
        { 0x3041, 0x3096, "hiragana" },
        { 0x30a1, 0x30fa, "katakana" },
        { 0xac00, 0xd7a3, "Hangul syllables" },
        { 0x4e00, 0x9fef, "CJK unified ideographs" },
        { 0xff01, 0xff5e, "full-width forms" },
    };

    for (const auto& range : ranges)
        EXPECT_EQ (characterMap().missingFrom (rangeText (range.first, range.last)), "") << range.name;

    // A TrueType font counts its glyphs in 16 bits, and one of them is kept for missing
    // characters. A map of 65535 entries could no longer give each character a glyph of its own.
    EXPECT_LT (characterMap().size(), 65535u);
}

// Writes <build>/ui-pictures/fonts/<code>.png for each language (its name and a few of its
// texts, drawn as labels draw them), languages.png with the ten names, as the language
// menu lists them, and hi-shaping.png with Hindi texts drawn large, shaped and not.
TEST (EmbeddedFont, PicturesOfEveryLanguage)
{
    // Has to come before any drawing, since the pictures start from the default font. The default
    // look and feel is shared by the whole program, so the setting outlasts this test.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (getEmbeddedTypeface());

    const auto folder = testing_support::picturesFolder ("fonts");

    const auto background = juce::Colour (0xff1a1a1a);
    const auto textColour = juce::Colours::white;

    {
        // One row of 36 pixels per language with 15 above and below: ten languages give a height
        // of 390.
        auto image = testing_support::makeCanvas (360, 30 + 36 * (int) languages.size());
        juce::Graphics g (image);
        g.fillAll (background);
        g.setColour (textColour);
        g.setFont (19.0f);

        for (size_t i = 0; i < languages.size(); ++i)
            g.drawText (languages[i].displayName + "  (" + languages[i].code + ")",
                        20, 15 + 36 * (int) i, 320, 36, juce::Justification::centredLeft, true);

        EXPECT_TRUE (testing_support::writePng (image, folder.getChildFile ("languages.png")));
    }

    for (const auto& language : languages)
    {
        // Null for a language without a translation; translated() then hands the English text back
        // unchanged.
        const auto strings = language.translation != nullptr ? translationsOf (language) : nullptr;
        const auto translated = [&] (const juce::String& text) { return strings != nullptr ? strings->translate (text) : text; };

        // The 8 texts give a height of 538. Rows start at 80, below the title, and the last one
        // starts at 472 with its line at 525.
        auto image = testing_support::makeCanvas (720, 90 + 56 * (int) std::size (pictureTexts));
        juce::Graphics g (image);
        g.fillAll (background);
        g.setColour (textColour);

        g.setFont (34.0f);
        g.drawText (language.displayName, 20, 15, 680, 56, juce::Justification::centredLeft, true);

        int y = 80;

        for (auto* text : pictureTexts)
        {
            // The title left the font at 34, so the height has to be set again before the first
            // text.
            g.setFont (19.0f);
            // Up to two lines fit in the 52 pixels, which leaves room for the longer texts and the
            // one with its own line break.
            g.drawFittedText (translated (text), 20, y, 680, 52, juce::Justification::centredLeft, 2);
            g.setColour (textColour.withAlpha (0.25f));
            g.drawHorizontalLine (y + 53, 20.0f, 700.0f);
            // The colour is state of the graphics object: without this, the next text would be
            // drawn as faint as the line.
            g.setColour (textColour);
            y += 56;
        }

        EXPECT_TRUE (testing_support::writePng (image, folder.getChildFile (language.code + ".png"))) << language.code;
    }

    // Hindi large, each text as drawn and, dimmed below it, as JUCE alone would draw it.
    {
        // The index relies on the order of the languages table. The check stops the test if
        // another language moves there, before its translation is read.
        const auto& hindi = languages[4];
        ASSERT_EQ (hindi.code, "hi");
        const auto strings = translationsOf (hindi);
        // Made by JUCE straight from the font data, without going through getEmbeddedTypeface().
        const juce::Font unshapedFont (juce::Typeface::createSystemTypefaceFor (VornOrvelResources::VornOrvelSans_ttf,
                                                                                (size_t) VornOrvelResources::VornOrvelSans_ttfSize));
        const char* const texts[] { "Settings", "Chord Library", "Generate new chord bank", "Transpose", "Humanize" };

        // Each text takes 110 pixels: one row at y and a second 50 below it. The second is kept to
        // 560 wide, ending at 580, so that it cannot run into the label that starts at 600.
        auto image = testing_support::makeCanvas (720, 20 + 110 * (int) std::size (texts));
        juce::Graphics g (image);
        g.fillAll (background);
        int y = 10;

        for (auto* text : texts)
        {
            g.setColour (textColour);
            g.setFont (40.0f);
            g.drawText (strings->translate (text), 20, y, 680, 52, juce::Justification::centredLeft, true);
            g.setColour (textColour.withAlpha (0.4f));
            g.setFont (unshapedFont.withHeight (40.0f));
            g.drawText (strings->translate (text), 20, y + 50, 560, 52, juce::Justification::centredLeft, true);
            g.setFont (15.0f);
            g.drawText ("(unshaped)", 600, y + 50, 100, 52, juce::Justification::centredRight, true);
            y += 110;
        }

        EXPECT_TRUE (testing_support::writePng (image, folder.getChildFile ("hi-shaping.png")));
    }
}
