/*
 * Builds the stored form of a chord library as JSON-like trees and puts such trees into force for
 * a test. The small builders nest: chords go into history entries and packs, and librarySettings()
 * sets both on top of a parsed base document. useSettings() then passes a finished tree to the
 * settings file and to the shared application object. hostStateCode() goes the other way, reading
 * a processor's saved state back as one number.
 */
#include "LibrarySettings.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

namespace testing_support
{

const char* const failedReply = "Failed to generate chords. Please try again with a new prompt.";

const char* const longReply =
    "Here is a jazz ballad in C major built on extended harmony. The first chord is a major ninth "
    "with the ninth on top, followed by a minor eleventh that keeps the common tones, a dominant "
    "thirteenth with a flat nine for tension, and a final major seventh sharp eleven that lets the "
    "phrase breathe. Play them slowly with a long strum and a little humanize for a warm, late-night "
    "feel, and try the favourites as a turnaround.";

namespace
{
    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        // The var returned below takes a counted reference to this object, which frees it with the
        // last var that holds it; nothing here deletes it.
        auto* o = new juce::DynamicObject();

        for (const auto& [name, value] : properties)
            o->setProperty (name, value);

        return juce::var (o);
    }

    juce::var chord (const juce::String& name, const std::vector<int>& notes, bool favourite)
    {
        juce::Array<juce::var> n;

        for (auto note : notes)
            n.add (note);

        return object ({ { "name", name }, { "notes", n }, { "favorited", favourite }, { "transpose", 0 } });
    }
}

// With no chords, as in the failed entries, the list and the trigger map are still written, but
// empty.
juce::var historyEntry (int status, const juce::String& bankName, const juce::String& reply,
                        const std::vector<StoredChord>& chords)
{
    juce::Array<juce::var> list;
    auto* map = new juce::DynamicObject();

    for (size_t i = 0; i < chords.size(); ++i)
    {
        list.add (chord ("Chord " + juce::String ((int) i + 1), chords[i].notes, chords[i].favourite));
        // Maps a trigger key to a position in the list, counted from 0 although the names count
        // from 1: in "Folk evening" key 62 maps to 1, which is "Chord 2". A key given twice keeps
        // the later position.
        map->setProperty (juce::String (chords[i].key), (int) i);
    }

    return object ({ { "statusCode", status }, { "credits", 10 }, { "rawResponse", reply },
                     { "chords", object ({ { "name", bankName }, { "sessionId", "s-" + bankName },
                                           { "chords", list }, { "triggerMap", juce::var (map) } }) } });
}

// Each list gets the same two chords, the second a favourite. Unlike a history entry, a list has
// no trigger map and no session id.
juce::var pack (const juce::String& packId, const juce::String& name, const juce::StringArray& lists)
{
    juce::Array<juce::var> banks;

    for (const auto& list : lists)
        banks.add (object ({ { "name", list },
                             { "chords", juce::Array<juce::var> { chord ("P", { 48, 52, 55 }, false),
                                                                  chord ("Q", { 50, 53, 57 }, true) } } }));

    return object ({ { "packId", packId }, { "name", name }, { "artist", "Velmar" }, { "artist_url", "" },
                     { "chord_banks", banks } });
}

juce::var librarySettings()
{
    // The base document supplies the properties that are not replaced below; history, packs and
    // strum direction are overwritten whole, not merged.
    auto settings = juce::JSON::parse (settingsWithHistoryAndPacks());

    juce::Array<juce::var> history {
        historyEntry (0, "Folk evening", "Here are warm folk chords in C major.",
                      { { 60, { 60, 64, 67 } }, { 62, { 62, 65, 69 }, true }, { 64, { 57, 60, 64 } } }),
        historyEntry (1, "Jazz with extended harmony", failedReply),
        historyEntry (0, "Jazz ballad", longReply, { { 60, { 48, 52, 55, 59, 62 } } }),
        historyEntry (0, "Velmar 1 - Dawn - brighter", "Brighter voicings.",
                      { { 60, { 53, 57, 60 } }, { 61, { 55, 59, 62 }, true } }),
        historyEntry (1, "Newest failed", failedReply),
    };

    juce::StringArray songs;

    for (int i = 1; i <= 14; ++i)
        songs.add ("Song " + juce::String (i));

    juce::Array<juce::var> packs {
        pack ("velmar_1", "Velmar 1", { "Dawn", "Dusk", "Rain" }),
        pack ("velmar_3", "Velmar 3", songs),
        pack ("velmar_drelm_vossa", "Velmar Drelm Vossa", { "Night", "Harbour" }),
    };

    auto* o = settings.getDynamicObject();
    o->setProperty ("chordBankHistory", history);
    o->setProperty ("chord_packs", packs);
    o->setProperty ("strumDirection", 1);
    return settings;
}

void useSettings (const juce::var& settings)
{
    writeSettingsFile (currentHome(), juce::JSON::toString (settings));

    auto& app = OrvelApp::getInstance();
    // The file is read only once per process, so from the second call on it is the next line that
    // brings the new settings in. The file is written first so that a first read finds these
    // settings too.
    app.loadSettings();
    app.settingsFromJson (settings);
}

uint64_t hostStateCode (VornorvelAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // A state of another size gives all bits set, so that a comparison with an expected code fails
    // instead of reading past the block.
    if (state.getSize() != 8)
        return ~0ull;

    uint64_t code = 0;

    // Byte i lands at bit 8 * i, so the bytes 01 02 followed by zeros give 0x0201. The cast comes
    // before the shift because a byte would otherwise be promoted to int, too narrow for shifts of
    // 32 and more.
    for (int i = 0; i < 8; ++i)
        code |= (uint64_t) static_cast<const uint8_t*> (state.getData())[i] << (8 * i);

    return code;
}

} // namespace testing_support
