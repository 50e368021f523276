/*
 * Exercises how the application's settings travel between OrvelApp and data.json. Constructing an
 * OrvelApp reads the file, so a test prepares the file first, builds the object and then looks at
 * its fields; saveSettings() goes the other way. The dirty flag stands for unsaved changes: a
 * successful save clears it and a failed one leaves it set. Much of the rest follows a file that
 * cannot be understood, read, moved aside or replaced, whose contents must survive.
 */
#include "core/model/ChordJson.h"
#include "core/app/OrvelApp.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    const std::regex installIdPattern ("^[0-9a-f]{4}-[0-9a-f]{2}-4[0-9a-f]{2}-a[0-9a-f]{2}-[0-9a-f]{12}$");

    bool looksLikeNewInstallId (const std::string& id)
    {
        // The groups hold 4, 2, 3, 3 and 12 characters, and four hyphens bring the length to 28.
        return id.size() == 28 && std::regex_match (id, installIdPattern);
    }

    juce::StringArray keysOf (const juce::var& value)
    {
        juce::StringArray keys;

        // A value that is not an object gives an empty list. The keys keep the order of the text,
        // so comparing them with allKeys checks the order as well.
        if (auto* object = value.getDynamicObject())
            for (const auto& p : object->getProperties())
                keys.add (p.name.toString());

        return keys;
    }

    juce::String joinLines (std::initializer_list<const char*> lines)
    {
        juce::StringArray all;

        for (auto* line : lines)
            all.add (line);

        // Line breaks go between the lines only, so the expected text ends with the closing brace.
        return all.joinIntoString ("\r\n");
    }

    int permissionsOf (const juce::File& f)
    {
        // The struct starts zeroed, so a failed stat gives 0. A caller that expects 0 therefore
        // has to check separately that the file exists.
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        return (int) (info.st_mode & 0777);
    }

    juce::Array<juce::File> backupsBeside (const juce::File& settings)
    {
        return settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "data.json.bad-*");
    }

    // The top-level keys in the order in which a save writes them; a new setting has to be added
    // here at its place.
    const juce::StringArray allKeys { "version", "apiToken", "username", "credits", "updateHasNagged", "lang",
                                      "velocityLevel", "strumDelayMs", "velocityHumanize", "strumDirection",
                                      "strumHumanize", "chordTriggerCount", "chordTriggerDeltaCount", "installId",
                                      "savedChordBanks", "chordBankHistory", "chord_packs" };

    class SettingsFile : public ::testing::Test
    {
    protected:
        // Constructed before the path below is taken from it, and before a test builds its
        // OrvelApp, which then finds its settings under this home.
        testing_support::TemporaryHome home;
        juce::File settings = home.getSettingsFile();

        void writeSettings (const juce::String& text)
        {
            // In a fresh home the folder does not exist yet, and the text cannot be written
            // without it.
            settings.getParentDirectory().createDirectory();
            ASSERT_TRUE (settings.replaceWithText (text));
        }
    };
}

//==============================================================================
TEST_F (SettingsFile, LivesInTheConfigFolderUnderHome)
{
    OrvelApp app;
    EXPECT_EQ (app.getSettingsFile(), settings);
    EXPECT_EQ (settings, home.getFolder().getChildFile (".config/vorn-orvel/data.json"));
}

TEST_F (SettingsFile, FirstRunKeepsDefaultsAndTheFirstSaveCreatesTheFile)
{
    ASSERT_FALSE (settings.getParentDirectory().exists());

    OrvelApp app;

    // A missing file counts as loaded: the defaults stand and there is nothing to save yet.
    EXPECT_TRUE (app.settingsLoaded.load());
    EXPECT_FALSE (app.dirty.load());
    EXPECT_TRUE (app.apiToken.isEmpty());
    EXPECT_TRUE (app.username.isEmpty());
    EXPECT_EQ (app.velocityLevel, 80);
    EXPECT_EQ (app.strumDelayMs, 5);
    EXPECT_EQ (app.strumHumanize, 0.0);
    EXPECT_EQ (app.velocityHumanize, 0);
    EXPECT_EQ (app.strumDirection, 0);
    EXPECT_EQ (app.credits, 0);
    EXPECT_FALSE (app.updateHasNagged);
    EXPECT_TRUE (app.lang.isEmpty());
    EXPECT_TRUE (app.chordBankHistory.empty());
    // With no stored id a new one is made during construction, and the service client gets the
    // same one.
    EXPECT_TRUE (looksLikeNewInstallId (app.installId)) << app.installId;
    EXPECT_EQ (app.api.installId, app.installId);
    EXPECT_TRUE (app.api.getApiToken().isEmpty());

    // Loading writes nothing.
    EXPECT_FALSE (settings.getParentDirectory().exists());

    app.dirty = true;
    ASSERT_TRUE (app.saveSettings());
    EXPECT_FALSE (app.dirty.load());

    const auto stored = juce::JSON::parse (settings);
    EXPECT_EQ (keysOf (stored), allKeys);
    // A whole-numbered double keeps its decimal point, and lines end in CR LF.
    EXPECT_TRUE (settings.loadFileAsString().contains ("\"strumHumanize\": 0.0,\r\n"));
    EXPECT_EQ ((int) stored["version"], 1);
    EXPECT_EQ ((int) stored["velocityLevel"], 80);
    EXPECT_EQ ((int) stored["strumDelayMs"], 5);
    EXPECT_EQ (stored["installId"].toString().toStdString(), app.installId);

    for (auto* list : { "savedChordBanks", "chordBankHistory", "chord_packs" })
    {
        ASSERT_TRUE (stored[list].isArray()) << list;
        EXPECT_EQ (stored[list].size(), 0) << list;
    }
}

TEST_F (SettingsFile, SavedTextIsExactlyTheExpectedBytes)
{
    OrvelApp app;
    // The values differ from the defaults, so a field that was written from the wrong place or
    // left out shows up in the text.
    app.setApiToken ("tok");
    app.username = "ana";
    app.credits = 12;
    app.updateHasNagged = true;
    app.lang = "de";
    app.velocityLevel = 90;
    app.strumDelayMs = 7;
    app.velocityHumanize = 3;
    app.strumDirection = 2;
    app.strumHumanize = 0.25;
    app.chordTriggerCount = 4;
    app.chordTriggerDeltaCount = 1;
    app.installId = "abcd-ef-4ab-acd-0123456789ab";

    Chord c;
    c.name = "C";
    c.addNote (60); c.addNote (64); c.addNote (67);
    c.favorited = true;
    c.transpose = -2;

    auto saved = std::make_shared<orvel::ChordBank> ("Saved", "s1");
    // The second argument is the trigger note. It comes out in triggerMap as "60": 0, the note and
    // the index of the chord in the bank's list.
    saved->addChord (c, 60);
    app.savedChordBanks.push_back (saved);

    // No status code is set on this entry, which is why the expected text has 0 for it.
    ChordBankResponse entry;
    entry.credits = 12;
    entry.rawResponse = "{}";
    entry.bank = std::make_shared<orvel::ChordBank> (juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbcn")), "s2");
    app.chordBankHistory.push_back (entry);

    ChordPack pack;
    pack.packId = "p1";
    pack.name = "Jazz";
    pack.artist = "A";
    pack.artist_url = "u";
    app.chordPacks.push_back (pack);

    // Empty lists and empty objects are laid out differently: chords and chord_banks are closed on
    // the same line, while the empty triggerMap has its closing brace on a line of its own.
    const auto expected = joinLines ({
        "{",
        "  \"version\": 1,",
        "  \"apiToken\": \"tok\",",
        "  \"username\": \"ana\",",
        "  \"credits\": 12,",
        "  \"updateHasNagged\": true,",
        "  \"lang\": \"de\",",
        "  \"velocityLevel\": 90,",
        "  \"strumDelayMs\": 7,",
        "  \"velocityHumanize\": 3,",
        "  \"strumDirection\": 2,",
        "  \"strumHumanize\": 0.25,",
        "  \"chordTriggerCount\": 4,",
        "  \"chordTriggerDeltaCount\": 1,",
        "  \"installId\": \"abcd-ef-4ab-acd-0123456789ab\",",
        "  \"savedChordBanks\": [",
        "    {",
        "      \"name\": \"Saved\",",
        "      \"sessionId\": \"s1\",",
        "      \"chords\": [",
        "        {",
        "          \"name\": \"C\",",
        "          \"notes\": [",
        "            60,",
        "            64,",
        "            67",
        "          ],",
        "          \"favorited\": true,",
        "          \"transpose\": -2",
        "        }",
        "      ],",
        "      \"triggerMap\": {",
        "        \"60\": 0",
        "      }",
        "    }",
        "  ],",
        "  \"chordBankHistory\": [",
        "    {",
        "      \"statusCode\": 0,",
        "      \"credits\": 12,",
        "      \"rawResponse\": \"{}\",",
        "      \"chords\": {",
        "        \"name\": \"Gr\\u00fcn\",",
        "        \"sessionId\": \"s2\",",
        "        \"chords\": [],",
        "        \"triggerMap\": {",
        "        }",
        "      }",
        "    }",
        "  ],",
        "  \"chord_packs\": [",
        "    {",
        "      \"packId\": \"p1\",",
        "      \"name\": \"Jazz\",",
        "      \"artist\": \"A\",",
        "      \"artist_url\": \"u\",",
        "      \"chord_banks\": []",
        "    }",
        "  ]",
        "}" });

    ASSERT_TRUE (app.saveSettings());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (settings.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
    EXPECT_EQ (bytes.getSize(), expected.getNumBytesAsUTF8());   // no byte-order mark, nothing after

    // Saving again without a change writes the same bytes.
    ASSERT_TRUE (app.saveSettings());
    juce::MemoryBlock again;
    ASSERT_TRUE (settings.loadFileAsData (again));
    EXPECT_EQ (again, bytes);

    // No temporary file is left beside it.
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    // A name that starts with a dot is hidden, so the count above leaves it out and such files are
    // looked for separately.
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

TEST_F (SettingsFile, SavedStateReadsBackIntoANewObject)
{
    {
        // Lives in a block of its own, so that it is gone before the second object reads the file.
        OrvelApp app;
        app.setApiToken ("secret-token");
        // The application and its service client hold separate tokens, and setting the first does
        // not change the second. Loading, by contrast, fills both from the one stored value.
        app.api.setApiToken ("secret-token");
        app.username = "ana";
        app.lang = "kr";
        app.strumDirection = -1;
        app.strumHumanize = 0.3;
        app.chordTriggerCount = 1234;

        auto bank = std::make_shared<orvel::ChordBank> ("B", "s");
        Chord c;
        c.name = "x";
        c.addNote (61);
        c.transpose = 3;
        // The chord is triggered by 64 but contains 61, so finding it under 64 after loading
        // proves that the trigger map was stored, not rebuilt from the notes.
        bank->addChord (c, 64);

        ChordBankResponse entry;
        entry.bank = bank;
        // Both entries point to one bank. It is written out twice, and the second copy is the one
        // examined after loading.
        app.chordBankHistory = { entry, entry };
        ASSERT_TRUE (app.saveSettings());
    }

    OrvelApp app;
    EXPECT_EQ (app.apiToken.get(), "secret-token");
    EXPECT_EQ (app.api.getApiToken(), "secret-token");
    EXPECT_EQ (app.username, "ana");
    EXPECT_EQ (app.lang, "kr");
    EXPECT_EQ (app.strumDirection, -1);
    EXPECT_DOUBLE_EQ (app.strumHumanize, 0.3);
    EXPECT_EQ (app.chordTriggerCount.load(), 1234);
    ASSERT_EQ (app.chordBankHistory.size(), 2u);
    ASSERT_NE (app.chordBankHistory[1].bank, nullptr);
    EXPECT_EQ (app.chordBankHistory[1].bank->chordForNote (64)->name, "x");
    EXPECT_EQ ((int) app.chordBankHistory[1].bank->chordForNote (64)->transpose, 3);

    // Signing out empties the application's token only; the user counts as signed out.
    app.setApiToken ({});
    EXPECT_TRUE (app.apiToken.isEmpty());
    EXPECT_EQ (app.api.getApiToken(), "secret-token");
}

//==============================================================================
TEST_F (SettingsFile, LoadingConvertsWhatTheFileHolds)
{
    struct Case
    {
        const char* text;
        std::function<void (const OrvelApp&)> check;
    };

    const Case cases[] = {
        { "{}", [] (const OrvelApp& app)
          {
              EXPECT_TRUE (app.apiToken.isEmpty());
              EXPECT_EQ (app.credits, 0);
              EXPECT_FALSE (app.updateHasNagged);
              EXPECT_EQ (app.chordTriggerCount.load(), 0);
              EXPECT_EQ (app.velocityLevel, 80);
              EXPECT_EQ (app.strumDelayMs, 5);
              // A missing id is replaced by a new one, whereas an id that is present but empty is
              // kept, as a case further down shows.
              EXPECT_TRUE (looksLikeNewInstallId (app.installId));
              EXPECT_TRUE (app.chordBankHistory.empty());
          } },
        { R"({"velocityLevel": 300, "velocityHumanize": -1})", [] (const OrvelApp& app)
          {
              // A small integer outside 0 to 255 keeps its low byte only: 300 - 256 = 44, and -1
              // becomes 255.
              EXPECT_EQ (app.velocityLevel, 44);
              EXPECT_EQ (app.velocityHumanize, 255);
          } },
        { R"({"velocityLevel": 1e10, "strumDelayMs": -1e300, "credits": 99999999999999})", [] (const OrvelApp& app)
          {
              // Far larger values stop at the limit of the field instead of wrapping: 1e10 ends at
              // 255, -1e300 at the lowest 32-bit integer and the credits at the highest.
              EXPECT_EQ (app.velocityLevel, 255);
              EXPECT_EQ (app.strumDelayMs, std::numeric_limits<int32_t>::min());
              EXPECT_EQ (app.credits, std::numeric_limits<int32_t>::max());
          } },
        { R"({"strumDirection": -1})", [] (const OrvelApp& app) { EXPECT_EQ (app.strumDirection, (int64_t) -1); } },
        { R"({"chordBankHistory": "abc", "chord_packs": {"0": {}}, "savedChordBanks": 3})", [] (const OrvelApp& app)
          {
              // A string, an object and a number stand where lists belong. None is an error; the
              // object with the key "0" is not taken for a list of one either.
              EXPECT_TRUE (app.chordBankHistory.empty());
              EXPECT_TRUE (app.chordPacks.empty());
              EXPECT_TRUE (app.savedChordBanks.empty());
          } },
        { R"({"chordBankHistory": [5, {"statusCode": 1}], "savedChordBanks": [true]})", [] (const OrvelApp& app)
          {
              // Elements of the wrong type keep their place in the list: 5 becomes an entry
              // without a bank. An object without chords still gets a bank, and so does the true
              // among the saved banks, so only history entries can have a null one.
              ASSERT_EQ (app.chordBankHistory.size(), 2u);
              EXPECT_EQ (app.chordBankHistory[0].bank, nullptr);
              EXPECT_EQ (app.chordBankHistory[1].statusCode, 1);
              EXPECT_NE (app.chordBankHistory[1].bank, nullptr);
              ASSERT_EQ (app.savedChordBanks.size(), 1u);
              EXPECT_NE (app.savedChordBanks[0], nullptr);
          } },
        { R"({"installId": ""})", [] (const OrvelApp& app) { EXPECT_EQ (app.installId, ""); } },
        { R"({"installId": "legacy-id", "updateHasNagged": "yes", "apiToken": 42, "username": null})", [] (const OrvelApp& app)
          {
              // A stored id is kept whatever its shape. The other fields are converted loosely:
              // "yes" counts as true, the number 42 becomes the text "42" and null becomes an
              // empty string.
              EXPECT_EQ (app.installId, "legacy-id");
              EXPECT_EQ (app.api.installId, "legacy-id");
              EXPECT_TRUE (app.updateHasNagged);
              EXPECT_EQ (app.apiToken.get(), "42");
              EXPECT_EQ (app.api.getApiToken(), "42");
              EXPECT_TRUE (app.username.isEmpty());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        writeSettings (c.text);

        OrvelApp app;
        c.check (app);
        // Odd values inside a valid object are converted, not treated as damage, so no backup is
        // made.
        EXPECT_TRUE (backupsBeside (settings).isEmpty());
    }
}

TEST_F (SettingsFile, UnreadableFileIsKeptBesideAndDefaultsApply)
{
    // Three ways to hold no settings: text that is not JSON, JSON whose top level is a list, and
    // an empty file.
    for (const char* text : { "this is not JSON {", "[1, 2, 3]", "" })
    {
        SCOPED_TRACE (text);
        writeSettings (text);
        ::chmod (settings.getFullPathName().toRawUTF8(), 0644);

        OrvelApp app;
        EXPECT_TRUE (app.apiToken.isEmpty());
        EXPECT_EQ (app.velocityLevel, 80);
        EXPECT_TRUE (looksLikeNewInstallId (app.installId));

        // The copy is the user's alone, whatever the file allowed.
        const auto backups = backupsBeside (settings);
        // Exactly one, because the previous round deleted its own backup at the end.
        ASSERT_EQ (backups.size(), 1);
        EXPECT_EQ (backups[0].loadFileAsString(), juce::String (text));
        EXPECT_EQ (permissionsOf (backups[0]), 0600);

        // The next save writes a complete object and leaves the backup alone.
        ASSERT_TRUE (app.saveSettings());
        // The unreadable text has been moved aside by now, so the save is allowed and writes the
        // full set of keys.
        EXPECT_EQ (keysOf (juce::JSON::parse (settings)), allKeys);
        EXPECT_EQ (backupsBeside (settings).size(), 1);
        EXPECT_EQ (backups[0].loadFileAsString(), juce::String (text));

        backups[0].deleteFile();
    }
}

TEST_F (SettingsFile, AnUnreadableFileThatCannotBeMovedAsideIsNeverSavedOver)
{
    // A home so deep that the settings file's path is a few bytes short of the system's
    // limit on path length: beside it, a file with the temporary file's longer name can
    // still be made, one with the backup's longer name cannot.
    const juce::String tail ("/.config/vorn-orvel/data.json");
    // The names decide the 18. "data.json" has 9 characters, the temporary name 23 and the backup
    // name 29, so their paths are 14 and 20 longer: PATH_MAX - 4, which fits, and PATH_MAX + 2,
    // which does not.
    constexpr int settingsPathLength = PATH_MAX - 18;
    auto deepHome = home.getFolder();

    while (deepHome.getFullPathName().length() + tail.length() < settingsPathLength)
    {
        // The 1 taken off pays for the slash that getChildFile() adds. A single name must stay
        // short as well, hence at most 200 letters a step: 500 characters short, the steps add
        // 201, 201 and 98.
        const auto missing = settingsPathLength - (deepHome.getFullPathName().length() + tail.length()) - 1;
        deepHome = deepHome.getChildFile (juce::String::repeatedString ("d", juce::jmin (200, juce::jmax (1, missing))));
    }

    ASSERT_TRUE (deepHome.createDirectory());
    ::setenv ("HOME", deepHome.getFullPathName().toRawUTF8(), 1);
    const auto deepSettings = deepHome.getChildFile (".config/vorn-orvel/data.json");
    // Guards the arithmetic above; a path even a few characters off would no longer separate the
    // two names.
    ASSERT_EQ (deepSettings.getFullPathName().length(), settingsPathLength);

    ASSERT_TRUE (deepSettings.getParentDirectory().createDirectory());
    ASSERT_TRUE (deepSettings.replaceWithText ("this is not JSON {"));
    // Shows that the setup does what the test relies on: the backup name is refused while the
    // temporary name works, so a failing save cannot be put down to the temporary file.
    ASSERT_FALSE (deepSettings.getSiblingFile ("data.json.bad-20250101-120000").create());
    ASSERT_TRUE (deepSettings.getSiblingFile (".data_temp12345678.json").create());
    ASSERT_TRUE (deepSettings.getSiblingFile (".data_temp12345678.json").deleteFile());

    {
        // The block ends the object's life before the file is checked, so that its destruction is
        // covered too.
        OrvelApp app;
        EXPECT_EQ (app.getSettingsFile(), deepSettings);
        EXPECT_EQ (app.velocityLevel, 80);
        EXPECT_TRUE (looksLikeNewInstallId (app.installId));

        // What a plug-in instance does when it starts and ends: mark the language as
        // changed, and save.
        app.setLanguage ("en");
        app.credits = 5;
        // Asked twice, because the refusal has to last for the life of the object and not just for
        // the first attempt.
        EXPECT_FALSE (app.saveSettings());
        EXPECT_FALSE (app.saveSettings());
    }

    EXPECT_EQ (deepSettings.loadFileAsString(), "this is not JSON {");
    // One file in the folder means that neither a backup nor a temporary file was left behind.
    EXPECT_EQ (deepSettings.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    ::setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
}

TEST_F (SettingsFile, AFileThatCannotBeReadIsKeptAndNothingIsSavedOverIt)
{
    // make() puts the unreadable thing in place and isStillThere() confirms afterwards that it was
    // not replaced. A case that does not apply to the current user is skipped.
    struct Case
    {
        const char* what;
        bool applies;
        std::function<bool()> make;
        std::function<bool()> isStillThere;
    };

    // The links and the file below are made directly in this folder, so it has to exist first.
    settings.getParentDirectory().createDirectory();

    const auto linkTo = [this] (const char* target)
    {
        return [this, target] { return juce::File (target).createSymbolicLink (settings, true); };
    };

    const auto linksTo = [this] (const char* target)
    {
        // A save that replaced the path would leave an ordinary file there, and the link's target
        // would no longer match.
        return [this, target] { return settings.getLinkedTarget() == juce::File (target); };
    };

    // Reading the first page of our own memory fails with an input/output error; the
    // kernel's write-only settings cannot be opened for reading by anyone, root included.
    const Case cases[] = {
        { "an input/output error while reading", true, linkTo ("/proc/self/mem"), linksTo ("/proc/self/mem") },
        { "a file that cannot be opened", true, linkTo ("/proc/sys/vm/drop_caches"), linksTo ("/proc/sys/vm/drop_caches") },
        { "a file its owner may not read", ::geteuid() != 0,   // root reads whatever the rights say
          [this] { return settings.replaceWithText ("{\"credits\": 9}") && ::chmod (settings.getFullPathName().toRawUTF8(), 0) == 0; },
          [this] { return settings.existsAsFile() && permissionsOf (settings) == 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (! c.applies)
            continue;

        ASSERT_TRUE (c.make());

        {
            OrvelApp app;
            // The defaults apply: the 9 credits in the file without read permission must not show
            // up here.
            EXPECT_EQ (app.credits, 0);
            EXPECT_EQ (app.velocityLevel, 80);
            EXPECT_TRUE (looksLikeNewInstallId (app.installId));

            // What a plug-in instance does when it starts and ends.
            app.setLanguage ("en");
            // The language change gave it something to save, and it still refuses, because what
            // the file holds was never learned.
            EXPECT_FALSE (app.saveSettings());
        }

        EXPECT_TRUE (c.isStillThere());
        // Folders are counted too, so the unreadable item must be the only thing there: no copy
        // beside it and no temporary file.
        EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

        ::unlink (settings.getFullPathName().toRawUTF8());
    }
}

TEST_F (SettingsFile, SavesFromTwoThreadsNeverLeaveAnOlderStateInTheFile)
{
    OrvelApp app;
    std::atomic<int> ready { 0 };

    const auto saveRepeatedly = [&] (const juce::String& name)
    {
        ++ready;

        // Each thread waits until the other has arrived, so that the saves really overlap instead
        // of running one after the other.
        while (ready.load() < 2) {}

        for (int i = 0; i < 60; ++i)
        {
            ChordBankResponse entry;
            entry.rawResponse = name + " " + juce::String (i);
            entry.bank = std::make_shared<orvel::ChordBank> (name, juce::String (i));

            {
                // Both threads append to the same vector while a save may be going through it, so
                // the append needs the lock. The block releases it before the save starts.
                const juce::ScopedLock sl (app.listLock);
                app.chordBankHistory.push_back (entry);
            }

            app.chordTriggerCount++;
            // Set after the change itself, so that whichever save clears the flag can already see
            // the new entry and count.
            app.dirty = true;
            EXPECT_TRUE (app.saveSettings());
        }
    };

    std::thread first (saveRepeatedly, "first");
    std::thread second (saveRepeatedly, "second");
    first.join();
    second.join();

    // The last save began after both threads' last change, so the file holds the newest
    // state, every entry of the history included.
    EXPECT_FALSE (app.dirty.load());
    // Comparing with the object's current state as text would reveal a slower save that put an
    // older state over a newer one.
    EXPECT_EQ (settings.loadFileAsString(), juce::JSON::toString (app.settingsToJson()));
    // Two threads with 60 rounds each make 120 entries, and as many triggers counted.
    EXPECT_EQ (juce::JSON::parse (settings)["chordBankHistory"].size(), 120);
    EXPECT_EQ ((int) juce::JSON::parse (settings)["chordTriggerCount"], 120);
}

TEST_F (SettingsFile, AFolderInPlaceOfTheFileGivesDefaults)
{
    // Creates the parent folders too, and leaves a directory under the name of the settings file.
    ASSERT_TRUE (settings.createDirectory());

    OrvelApp app;
    EXPECT_TRUE (looksLikeNewInstallId (app.installId));
    EXPECT_TRUE (settings.isDirectory());
    // A folder holds no settings text to rescue, so it stays where it is and nothing is set aside.
    EXPECT_TRUE (backupsBeside (settings).isEmpty());
}

//==============================================================================
TEST_F (SettingsFile, FolderAndFileAreReadableByTheUserOnly)
{
    OrvelApp app;
    app.setApiToken ("secret-token");
    ASSERT_TRUE (app.saveSettings());

    // The save itself created this folder, so the rights come from the application and not from
    // the test.
    EXPECT_EQ (permissionsOf (settings.getParentDirectory()), 0700);
    EXPECT_EQ (permissionsOf (settings), 0600);

    // A file left by an earlier version with wider rights is narrowed by the next save.
    ::chmod (settings.getFullPathName().toRawUTF8(), 0644);
    ASSERT_TRUE (app.saveSettings());
    EXPECT_EQ (permissionsOf (settings), 0600);
}

TEST_F (SettingsFile, FailedSaveKeepsTheChangeForTheNextSave)
{
    // A folder (with something in it) where the file must go: the file cannot be replaced.
    ASSERT_TRUE (settings.getChildFile ("keep").create());

    OrvelApp app;
    app.credits = 77;
    app.dirty = true;

    EXPECT_FALSE (app.saveSettings());
    // Still set, so the change is not lost: a later save has a reason to try again.
    EXPECT_TRUE (app.dirty.load());
    EXPECT_TRUE (settings.getChildFile ("keep").existsAsFile());
    // The dot-file that a save writes first must be removed when it cannot take its final place.
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);

    // With the obstacle gone, the same object saves successfully without being marked again, and
    // the 77 reaches the file.
    ASSERT_TRUE (settings.deleteRecursively());
    EXPECT_TRUE (app.saveSettings());
    EXPECT_FALSE (app.dirty.load());
    EXPECT_EQ ((int) juce::JSON::parse (settings)["credits"], 77);
}

TEST_F (SettingsFile, SaveFailsWhenTheFolderCannotBeMade)
{
    // A file where the "vorn-orvel" folder must go.
    ASSERT_TRUE (settings.getParentDirectory().getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.getParentDirectory().replaceWithText ("x"));

    // With a file in place of the folder there is nothing to load, and the save can neither create
    // the folder nor write into it.
    OrvelApp app;
    app.dirty = true;
    EXPECT_FALSE (app.saveSettings());
    EXPECT_TRUE (app.dirty.load());
    // The file in the way belongs to someone else as far as the save is concerned, and keeps its
    // contents.
    EXPECT_EQ (settings.getParentDirectory().loadFileAsString(), "x");
}

//==============================================================================
TEST_F (SettingsFile, EveryUseSharesOneObjectAndOneRead)
{
    writeSettings (R"({"credits": 3})");

    // The first use in the process reads the file; in a run of all tests in one process
    // an earlier test may have made the object already.
    auto& first = OrvelApp::getInstance();
    // Remembered rather than compared with 3, because the shared object may have been made before
    // the line above wrote the file.
    const auto creditsRead = first.credits;

    writeSettings (R"({"credits": 7777})");

    auto& second = OrvelApp::getInstance();
    EXPECT_EQ (&first, &second);

    // A repeated load on an object that has loaded already changes nothing, so the 7777 now in the
    // file is not picked up.
    second.loadSettings();
    EXPECT_EQ (second.credits, creditsRead);
    EXPECT_NE (second.credits, 7777);
}

TEST (InstallId, FollowsThePatternAndDoesNotRepeat)
{
    std::set<std::string> seen;

    for (int i = 0; i < 2000; ++i)
    {
        const auto id = makeInstallId();
        ASSERT_TRUE (looksLikeNewInstallId (id)) << id;
        seen.insert (id);
    }

    // A set keeps one copy of equal ids, so a single repeat would bring the size below 2000.
    EXPECT_EQ (seen.size(), 2000u);
}
