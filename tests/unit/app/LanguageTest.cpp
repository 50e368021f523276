/*
 * Checks the language table and what setLanguage() does with a code from it. A known code installs
 * a JUCE translation set, English removes it, and an unknown code leaves the installed set alone;
 * in each case the code is stored in lang, the settings are marked changed and listeners are told.
 * The translation set is global to the process, so the fixture clears it around each test.
 */
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    juce::String currentLanguageName()
    {
        // JUCE returns null here while no translation set is installed, which is also the state
        // that English leaves behind.
        auto* set = juce::LocalisedStrings::getCurrentMappings();
        return set != nullptr ? set->getLanguageName() : juce::String ("(none)");
    }

    class LanguageSwitch : public ::testing::Test
    {
    protected:
        // The order of these members matters: the temporary home must exist before the application
        // looks for its settings, and the listener, declared last, is released before the vector
        // it writes to.
        testing_support::TemporaryHome home;
        OrvelApp app;
        std::vector<juce::String> announced;
        std::shared_ptr<int> listener = app.languageChanged.subscribe ([this] (juce::String code) { announced.push_back (code); });

        // JUCE owns the installed set and deletes it when another, or null, takes its place.
        void SetUp() override    { juce::LocalisedStrings::setCurrentMappings (nullptr); }
        void TearDown() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
}

TEST (Languages, TableListsTheTenLanguagesInMenuOrder)
{
    // Korean and Japanese go by "kr" and "jp" here, so "ko" and "ja" serve as unknown codes in the
    // tests below.
    const juce::StringArray codes { "en", "es", "pt", "de", "hi", "kr", "jp", "fr", "it", "ru" };

    // Display names as code points, so the test does not depend on its own encoding.
    const std::vector<std::vector<juce::juce_wchar>> names {
        { 'E', 'n', 'g', 'l', 'i', 's', 'h' },
        { 'E', 's', 'p', 'a', 0xf1, 'o', 'l' },
        { 'P', 'o', 'r', 't', 'u', 'g', 'u', 0xea, 's' },
        { 'D', 'e', 'u', 't', 's', 'c', 'h' },
        { 0x939, 0x93f, 0x902, 0x926, 0x940 },
        { 0xd55c, 0xad6d, 0xc5b4 },
        { 0x65e5, 0x672c, 0x8a9e },
        { 'F', 'r', 'a', 'n', 0xe7, 'a', 'i', 's' },
        { 'I', 't', 'a', 'l', 'i', 'a', 'n', 'o' },
        { 0x420, 0x443, 0x441, 0x441, 0x43a, 0x438, 0x439 },
    };

    ASSERT_EQ (languages.size(), 10u);

    for (size_t i = 0; i < languages.size(); ++i)
    {
        const auto& row = languages[i];
        EXPECT_EQ (row.code, codes[(int) i]);

        std::vector<juce::juce_wchar> chars;

        for (auto p = row.displayName.getCharPointer(); ! p.isEmpty(); ++p)
            chars.push_back (*p);

        EXPECT_EQ (chars, names[i]) << row.code;

        // English is the language of the source texts and needs no set. The other rows must point
        // to UTF-8 text that opens with the "language: " line of JUCE's translation format.
        if (i == 0)
        {
            EXPECT_EQ (row.translation, nullptr);
            EXPECT_EQ (row.translationSize, 0);
        }
        else
        {
            ASSERT_NE (row.translation, nullptr) << row.code;
            EXPECT_TRUE (juce::String::fromUTF8 (row.translation, row.translationSize).startsWith ("language: ")) << row.code;
        }
    }
}

TEST_F (LanguageSwitch, EachCodeInstallsItsTranslationSet)
{
    const std::pair<const char*, const char*> cases[] = {
        { "es", "Spanish" }, { "pt", "Portuguese" }, { "de", "German" }, { "hi", "Hindi" }, { "kr", "Korean" },
        { "jp", "Japanese" }, { "fr", "French" }, { "it", "Italian" }, { "ru", "Russian" },
    };

    for (const auto& [code, name] : cases)
    {
        app.setLanguage (code);
        EXPECT_EQ (currentLanguageName(), name) << code;
        EXPECT_EQ (app.lang, code);
    }

    // The loop ended with Russian, so these are the country codes of its set.
    const auto countries = juce::LocalisedStrings::getCurrentMappings()->getCountryCodes();
    EXPECT_EQ (countries, (juce::StringArray { "ru", "by", "kz" }));
}

TEST_F (LanguageSwitch, EnglishRemovesTheSetAndUnknownCodesKeepIt)
{
    // With no set installed, an unknown code leaves none installed, yet it is still stored as the
    // chosen language.
    app.setLanguage ("ko");
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), nullptr);
    EXPECT_EQ (app.lang, "ko");

    app.setLanguage ("de");
    EXPECT_EQ (currentLanguageName(), "German");

    app.setLanguage ("en");
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), nullptr);
    // Without a set, translate() returns the text it was given.
    EXPECT_EQ (juce::translate ("Chord Library"), "Chord Library");

    app.setLanguage ("fr");

    // "FR" is among the unknown codes because codes are matched with regard to case.
    for (const char* unknown : { "ko", "ja", "", "FR", "en-GB" })
    {
        app.setLanguage (unknown);
        EXPECT_EQ (currentLanguageName(), "French") << unknown;
        EXPECT_EQ (app.lang, unknown);
    }
}

TEST_F (LanguageSwitch, EveryCallMarksTheSettingsChangedAndAnnouncesOnce)
{
    // "de" comes twice on purpose: choosing the current language again still marks and announces,
    // and so does the unknown "ko".
    for (const char* code : { "de", "de", "en", "ko", "kr" })
    {
        app.dirty = false;
        announced.clear();

        app.setLanguage (code);

        EXPECT_TRUE (app.dirty.load()) << code;
        EXPECT_EQ (announced, std::vector<juce::String> { code }) << code;
    }
}

TEST_F (LanguageSwitch, GermanTextsAreFoundWithoutRegardToCase)
{
    app.setLanguage ("de");
    const auto mappings = juce::LocalisedStrings::getCurrentMappings()->getMappings();

    if (mappings.size() == 0)
        GTEST_SKIP() << "the German translation file holds no entries yet";

    for (int i = 0; i < mappings.size(); ++i)
    {
        const auto key = mappings.getAllKeys()[i];
        const auto german = mappings.getAllValues()[i];

        EXPECT_EQ (juce::translate (key), german);
        // The keys are looked up in upper and lower case too, so the set has to be loaded with the
        // case of its keys ignored.
        EXPECT_EQ (juce::translate (key.toUpperCase()), german) << key;
        EXPECT_EQ (juce::translate (key.toLowerCase()), german) << key;
    }
}
