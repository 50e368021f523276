/*
 * Builds the text of a settings file from small JSON pieces, and writes or reads that file under a
 * given home folder. Chords are joined into history entries and packs, and these into one
 * top-level object. The text is put together without escaping, so names must hold no quotes or
 * backslashes and the extra JSON must be valid as it stands.
 */
#include "SettingsFixture.h"

namespace testing_support
{

namespace
{
    juce::String chordJson (const juce::String& name, std::initializer_list<int> notes, bool favourite = false)
    {
        juce::StringArray n;

        for (auto note : notes)
            n.add (juce::String (note));

        return "{\"name\": \"" + name + "\", \"notes\": [" + n.joinIntoString (", ") + "], \"favorited\": "
               + (favourite ? "true" : "false") + ", \"transpose\": 0}";
    }

    // The bank name also makes the session id, so "First" gets "s-First". The map holds members
    // from trigger key to chord index, such as "60": 0. Both it and the chords may be empty, as in
    // the failed entries.
    juce::String entryJson (int status, const juce::String& bankName, const juce::String& chords, const juce::String& map)
    {
        return "{\"statusCode\": " + juce::String (status) + ", \"credits\": 10, \"rawResponse\": \"reply\", "
               "\"chords\": {\"name\": \"" + bankName + "\", \"sessionId\": \"s-" + bankName + "\", "
               "\"chords\": [" + chords + "], \"triggerMap\": {" + map + "}}}";
    }

    juce::String packJson (int index)
    {
        juce::StringArray lists;

        // List i holds a two-note chord of its own, then the same Q as the other lists: for i = 3
        // that is P3 with notes 51 and 55.
        for (int i = 0; i < 6; ++i)
            lists.add ("{\"name\": \"L" + juce::String (i) + "\", \"chords\": [" + chordJson ("P" + juce::String (i), { 48 + i, 52 + i })
                       + ", " + chordJson ("Q", { 50, 53, 57 }) + "]}");

        return "{\"packId\": \"pack-" + juce::String (index) + "\", \"name\": \"Pack " + juce::String (index)
               + "\", \"artist\": \"A\", \"artist_url\": \"\", \"chord_banks\": [" + lists.joinIntoString (", ") + "]}";
    }
}

juce::String settingsWithHistoryAndPacks (const juce::String& extraTopLevelJson)
{
    juce::StringArray history;
    history.add (entryJson (0, "First", chordJson ("C", { 60, 64, 67 }) + ", " + chordJson ("Dm", { 62, 65, 69 }) + ", " + chordJson ("Am", { 57, 60, 64 }),
                          "\"60\": 0, \"62\": 1, \"64\": 2"));
    history.add (entryJson (1, "Failed", {}, {}));
    history.add (entryJson (0, "Second", chordJson ("Am", { 57, 60, 64 }), "\"60\": 0"));
    history.add (entryJson (0, "Third", chordJson ("F", { 53, 57, 60 }) + ", " + chordJson ("G", { 55, 59, 62 }, true), "\"60\": 0, \"61\": 1"));
    history.add (entryJson (1, "Newest failed", {}, {}));

    juce::String text;
    text << "{\"version\": 1, \"apiToken\": \"\", \"username\": \"\", \"credits\": 5, \"updateHasNagged\": false, "
         << "\"lang\": \"en\", \"velocityLevel\": 90, \"strumDelayMs\": 20, \"velocityHumanize\": 0, "
         << "\"strumDirection\": 1, \"strumHumanize\": 0.0, \"chordTriggerCount\": 7, \"chordTriggerDeltaCount\": 2, "
         << "\"installId\": \"abcd-ef-4012-a34-567890abcdef\", \"savedChordBanks\": [], "
         << "\"chordBankHistory\": [" << history.joinIntoString (", ") << "], "
         << "\"chord_packs\": [" << packJson (0) << ", " << packJson (1) << ", " << packJson (2) << "]";

    // The extra text is one or more members without outer braces or a leading comma. It comes
    // last, so a repeated name such as chordBankHistory replaces the earlier value when JUCE
    // parses the text.
    if (extraTopLevelJson.isNotEmpty())
        text << ", " << extraTopLevelJson;

    text << "}";
    return text;
}

juce::String burstHistoryJson()
{
    juce::StringArray chords, map;

    for (int i = 0; i < 64; ++i)
    {
        // Notes climb in steps of 4 from i * 5 and wrap at 60 above 36: chord 11 is 91, 95, 39,
        // 43, 47, 51, 55. As 12 * 5 is 60, chord 12 has the notes of chord 0 again.
        chords.add ("{\"name\": \"B" + juce::String (i) + "\", \"notes\": ["
                    + juce::String (36 + (i * 5) % 60) + ", " + juce::String (36 + (i * 5 + 4) % 60) + ", "
                    + juce::String (36 + (i * 5 + 8) % 60) + ", " + juce::String (36 + (i * 5 + 12) % 60) + ", "
                    + juce::String (36 + (i * 5 + 16) % 60) + ", " + juce::String (36 + (i * 5 + 20) % 60) + ", "
                    + juce::String (36 + (i * 5 + 24) % 60) + "], \"favorited\": false, \"transpose\": 0}");
        map.add ("\"" + juce::String (40 + i) + "\": " + juce::String (i));
    }

    return "\"chordBankHistory\": [" + entryJson (0, "Burst", chords.joinIntoString (", "), map.joinIntoString (", ")) + "]";
}

juce::File writeSettingsFile (const juce::File& home, const juce::String& text)
{
    auto file = home.getChildFile (".config/vorn-orvel/data.json");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

juce::var readSettingsFile (const juce::File& home)
{
    auto file = home.getChildFile (".config/vorn-orvel/data.json");

    if (! file.existsAsFile())
        return {};

    // Text that does not parse gives a void var as well, just like a missing file.
    return juce::JSON::parse (file.loadFileAsString());
}

} // namespace testing_support
