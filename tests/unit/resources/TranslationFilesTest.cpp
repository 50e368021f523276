// The nine embedded translation files: their encoding, header lines and entries, read
// both line by line and through juce::LocalisedStrings as the plug-in reads them.

#include "VornOrvelResources.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Every English text the user interface passes to juce::translate, as it passes it.
    // Each file holds exactly these keys.
    const char* const translatedTexts[] = {
        "Credits", "Settings", "Velocity", "Level", "Humanize", "Strum", "Direction", "Spread",
        "Output", "Input", "Transpose", "Reset", "Chord Library", "Favorite chord", "Unfavorite chord",
        "Modify Chords:", "View history", "Need inspiration?",
        "Have a different idea? Start a new session instead.", "Start new session", "Submit",
        "Powered by Vorn", "Powered by ", "Generate new chord bank", "No prompt was provided", "Close",
        "No modify prompt was provided", "Account", "Buy more credits", "Feedback", "Support",
        "User Manual", "Logout", "Version", "Session history", "Generated Chords", "Generate",
        "Language", "Generating new chords...", "Chords generated!", "Type something",
        "Example chord prompts", "Got it!", "Hi, hello",
        "Orvel your next big idea with AI. \nLog in to get started.", "Email/Username", "Password",
        "Remember me", "Forgot password", "Login", "or Create Account", "Generate variations",
        "Update Available", "Need More Credits?", "You can buy more credits on our website",
        "Buy credits", "Or you can earn credits for free", "Fill out this survey to earn 15 credits",
        "Invite friends with your referral link to earn 10 credits each", "Download now",
        "Please check the website for the full list of changes.", "Chord Packs", "Unlimited", "Refresh",
        "E.g. \"Make these chords more complex\", \"Change the voicings\", \"Change the key to Cm\"",
        "Example: \"Give me neo-soul chords in the style of the Ostrovians.\", \"Jazz chords in the style of Gideon Hart.\",\n\"Pop chord progressions in the key of C major\"",
        "Back to Packs", "Please select a chord bank or start a new session",
    };

    // Pairs one embedded file with the values the tests expect of it. The two line fields are
    // compared with the raw header text, while languageName and countries are compared with what
    // JUCE parses from the same lines, so a changed header needs both forms updated here.
    struct TranslationFile
    {
        const char* name;
        const char* data;
        // A length in bytes, not characters. The texts hold multi-byte UTF-8, so the two differ.
        int size;
        const char* languageLine;
        const char* countriesLine;
        const char* languageName;
        std::vector<std::string> countries;
    };

    // Names the file in test listings instead of dumping the struct's bytes.
    void PrintTo (const TranslationFile& file, std::ostream* os)
    {
        *os << file.name;
    }

    // The test parameters: a row added here runs through all the TEST_P cases below without
    // further changes. The country codes stand in the order of the countries line, because the
    // vectors are compared element by element.
    std::vector<TranslationFile> translationFiles()
    {
        using namespace VornOrvelResources;

        return {
            { "Spanish",    Spanish_txt,    Spanish_txtSize,    "language: Spanish",    "countries: mx es",    "Spanish",    { "mx", "es" } },
            { "Portuguese", Portuguese_txt, Portuguese_txtSize, "language: Portuguese", "countries: pt br",    "Portuguese", { "pt", "br" } },
            { "German",     German_txt,     German_txtSize,     "language: German",     "countries: de at",    "German",     { "de", "at" } },
            { "Hindi",      Hindi_txt,      Hindi_txtSize,      "language: Hindi",      "countries: in",       "Hindi",      { "in" } },
            { "Korean",     Korean_txt,     Korean_txtSize,     "language: Korean",     "countries: kr",       "Korean",     { "kr" } },
            { "Japanese",   Japanese_txt,   Japanese_txtSize,   "language: Japanese",   "countries: jp",       "Japanese",   { "jp" } },
            { "French",     French_txt,     French_txtSize,     "language: French",     "countries: fr",       "French",     { "fr" } },
            { "Italian",    Italian_txt,    Italian_txtSize,    "language: Italian",    "countries: it",       "Italian",    { "it" } },
            { "Russian",    Russian_txt,    Russian_txtSize,    "language: Russian",    "countries: ru by kz", "Russian",    { "ru", "by", "kz" } },
        };
    }

    std::string bytesOf (const TranslationFile& file)
    {
        // The explicit length keeps a zero byte inside the data, where a plain C-string
        // constructor would stop at it. The search for '\0' in the first test depends on that.
        return std::string (file.data, (size_t) file.size);
    }

    juce::String textOf (const TranslationFile& file)
    {
        return juce::String::fromUTF8 (file.data, file.size);
    }

    // The file's lines, each without its LF. A text that ends with LF yields no empty last line.
    std::vector<std::string> linesOf (const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;

        // For "a\n\nb\n" the starts are 0, 2 and 3, giving "a", "" and "b". After the last LF
        // start is 5, the size of the text, so the loop ends without adding an empty line.
        while (start < text.size())
        {
            auto end = text.find ('\n', start);

            // A last line without LF runs to the end of the text. start then becomes size + 1,
            // which also ends the loop.
            if (end == std::string::npos)
                end = text.size();

            lines.push_back (text.substr (start, end - start));
            start = end + 1;
        }

        return lines;
    }

    // Reads the quoted text whose opening quote is at pos, resolving the two escapes the
    // files use (backslash-quote, backslash-n). Returns the index after the closing quote,
    // or npos when the quote is not closed or another escape appears.
    size_t readQuoted (const std::string& line, size_t pos, std::string& out)
    {
        // The bounds check comes first, so a pos at or past the end of the line is a plain
        // failure. Text is appended to out, which is not cleared, so callers pass an empty string;
        // after a failure it may hold the part read so far.
        if (pos >= line.size() || line[pos] != '"')
            return std::string::npos;

        for (auto i = pos + 1; i < line.size(); ++i)
        {
            const auto c = line[i];

            if (c == '"')
                return i + 1;

            if (c != '\\')
            {
                out += c;
                continue;
            }

            // Steps onto the character after the backslash, so an escaped quote is taken as text
            // and does not close the string. A backslash that ends the line has nothing to escape
            // and fails.
            if (++i >= line.size())
                return std::string::npos;

            if (line[i] == '"')
                out += '"';
            else if (line[i] == 'n')
                out += '\n';
            else
                return std::string::npos;
        }

        return std::string::npos;
    }

    struct Entry
    {
        std::string key, translation;
    };

    // One entry line: "key" = "translation", nothing before or after.
    bool parseEntry (const std::string& line, Entry& entry)
    {
        const auto afterKey = readQuoted (line, 0, entry.key);

        // The npos test has to stay first, because compare throws when its position lies past the
        // end of the line. An afterKey equal to the line size is allowed and simply compares
        // unequal.
        if (afterKey == std::string::npos || line.compare (afterKey, 3, " = ") != 0)
            return false;

        // Comparing with the line size rejects an unclosed quote (npos) and trailing text in one
        // step. For "a" = "b" the key ends at 3, the second quote opens at 6, and the result 9 is
        // the length of the line.
        return readQuoted (line, afterKey + 3, entry.translation) == line.size();
    }

    // Every line after the two header lines, each of which must be an entry.
    std::vector<Entry> entriesOf (const TranslationFile& file)
    {
        std::vector<Entry> entries;
        const auto lines = linesOf (bytesOf (file));

        // Index 2 is the first line after the header. With fewer than two lines the loop does not
        // run and the result is empty.
        for (size_t i = 2; i < lines.size(); ++i)
        {
            Entry entry;

            // A bad line is reported and left out, but reading goes on, so one run lists all the
            // bad lines of a file. A blank line counts as bad too. The reported number is i + 1
            // because editors count from one.
            if (parseEntry (lines[i], entry))
                entries.push_back (entry);
            else
                ADD_FAILURE() << file.name << " line " << (i + 1) << " is not an entry: " << lines[i];
        }

        return entries;
    }

    int countOf (const std::string& text, char c)
    {
        // Counts bytes, which is exact for ASCII characters such as '\n': UTF-8 never uses those
        // byte values inside a multi-byte character.
        return (int) std::count (text.begin(), text.end(), c);
    }

    // Removes the process-wide translation set when a test ends, whatever happened in it.
    struct InstalledMappingsReset
    {
        // Passing nullptr makes JUCE delete the installed set, after which juce::translate returns
        // its input unchanged. Without this, one language would stay active for tests that run
        // later in the same process.
        ~InstalledMappingsReset() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    class TranslationFileTest : public ::testing::TestWithParam<TranslationFile> {};
}

TEST_P (TranslationFileTest, IsUtf8WithoutByteOrderMarkOrCarriageReturn)
{
    const auto& file = GetParam();
    const auto bytes = bytesOf (file);

    // Fatal, unlike the checks below it, because back() on an empty string is undefined.
    ASSERT_FALSE (bytes.empty());
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (file.data, file.size));
    // rfind with position 0 can match at index 0 and nowhere else, so this is a starts-with test
    // that doesn't scan the whole file.
    EXPECT_NE (bytes.rfind ("\xEF\xBB\xBF", 0), 0u) << "starts with a byte-order mark";
    EXPECT_EQ (bytes.find ('\r'), std::string::npos);
    EXPECT_EQ (bytes.find ('\0'), std::string::npos);
    EXPECT_EQ (bytes.back(), '\n') << "the last line has no LF";
}

TEST_P (TranslationFileTest, HeaderNamesTheLanguageAndItsCountries)
{
    const auto& file = GetParam();
    const auto lines = linesOf (bytesOf (file));

    // Stops the test before lines[0] and lines[1] are read from a file that is too short.
    ASSERT_GE (lines.size(), 2u);
    EXPECT_EQ (lines[0], file.languageLine);
    EXPECT_EQ (lines[1], file.countriesLine);

    // The second argument makes key lookup ignore case; it has no bearing on the header fields
    // read here.
    const juce::LocalisedStrings strings (textOf (file), true);
    EXPECT_EQ (strings.getLanguageName().toStdString(), file.languageName);

    std::vector<std::string> countries;

    for (auto& code : strings.getCountryCodes())
        countries.push_back (code.toStdString());

    EXPECT_EQ (countries, file.countries);
}

TEST_P (TranslationFileTest, HoldsEveryKeyExactlyOnceWithATranslation)
{
    const auto& file = GetParam();
    std::map<std::string, int> occurrences;

    // Seeding each expected key with zero lets a key missing from the file show up in the final
    // loop as a count of 0.
    for (auto* text : translatedTexts)
        occurrences[text] = 0;

    for (const auto& entry : entriesOf (file))
    {
        // Uses find, not operator[], because the latter would insert an unknown key and hide it
        // among the expected ones.
        auto found = occurrences.find (entry.key);

        if (found == occurrences.end())
        {
            ADD_FAILURE() << file.name << " holds a key that the user interface never passes: " << entry.key;
            continue;
        }

        ++found->second;

        // Trimming first makes a translation of nothing but blanks fail as well.
        EXPECT_FALSE (juce::String::fromUTF8 (entry.translation.c_str()).trim().isEmpty())
            << file.name << ": empty translation of " << entry.key;

        // Two-line labels keep their line break, and "Powered by " keeps the blank that its
        // link is placed into.
        EXPECT_EQ (countOf (entry.translation, '\n'), countOf (entry.key, '\n'))
            << file.name << ": line breaks differ in the translation of " << entry.key;

        // The key was found in occurrences, which holds no empty text, so back() has a character
        // to read.
        if (entry.key.back() == ' ')
        {
            EXPECT_EQ (entry.translation.back(), ' ')
                << file.name << ": the translation of \"" << entry.key << "\" lost its trailing blank";
        }
    }

    // A count of 0 means the key is missing, and 2 or more means it is repeated in the file.
    for (const auto& [key, count] : occurrences)
        EXPECT_EQ (count, 1) << file.name << ": key \"" << key << "\"";
}

TEST_P (TranslationFileTest, LocalisedStringsReadsEveryEntryAsWritten)
{
    const auto& file = GetParam();
    const juce::LocalisedStrings strings (textOf (file), true);
    // Returned by translate when a key has no mapping. Passing it explicitly tells a miss apart
    // from a translation that happens to equal its English key, which the default fallback would
    // not.
    const juce::String notFound ("\x01");

    // An entry that JUCE skips, or merges with another whose key differs only in case, leaves this
    // count short.
    EXPECT_EQ (strings.getMappings().size(), (int) std::size (translatedTexts));

    // The expected text comes from parseEntry and the actual one from JUCE's own parser, so the
    // two readers must agree on the escapes as well as on the words.
    for (const auto& entry : entriesOf (file))
        EXPECT_EQ (strings.translate (juce::String::fromUTF8 (entry.key.c_str()), notFound).toStdString(),
                   entry.translation)
            << file.name << ": key " << entry.key;
}

TEST_P (TranslationFileTest, InstalledSetFindsKeysWithoutRegardToCase)
{
    const auto& file = GetParam();
    // Declared before the set is installed, so its destructor removes the set on every way out of
    // the test.
    const InstalledMappingsReset reset;

    // JUCE takes ownership of the raw pointer and deletes it when the mappings are replaced, so it
    // must not be deleted here.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (textOf (file), true));

    struct Lookup { const char* asShown; const char* key; };

    for (const auto& lookup : { Lookup { "chord library", "Chord Library" },
                                Lookup { "Modify chords:", "Modify Chords:" },
                                Lookup { "POWERED BY ", "Powered by " } })
    {
        const auto translated = juce::translate (lookup.asShown);

        EXPECT_EQ (translated, juce::translate (lookup.key)) << file.name << ": " << lookup.asShown;
        // A lookup that misses hands back its argument, so a result equal to either spelling would
        // mean that nothing was translated. It also means these three texts need a translation
        // that differs from the English in every file.
        EXPECT_NE (translated, juce::String (lookup.asShown)) << file.name << ": " << lookup.asShown;
        EXPECT_NE (translated, juce::String (lookup.key)) << file.name << ": " << lookup.asShown;
    }

    // With a set installed, a text without an entry still comes back unchanged.
    EXPECT_EQ (juce::translate ("A text no file holds"), "A text no file holds");
}

// The lambda turns the row's name into the test suffix. GoogleTest accepts only letters, digits
// and underscores there and needs each suffix to be unique, which limits what the name column may
// hold.
INSTANTIATE_TEST_SUITE_P (EmbeddedFiles, TranslationFileTest, ::testing::ValuesIn (translationFiles()),
                          [] (const ::testing::TestParamInfo<TranslationFile>& param)
                          { return std::string (param.param.name); });
