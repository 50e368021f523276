#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class VornorvelAudioProcessor;

namespace testing_support
{

// Settings for the chord library, the session history popup and the keyboards: a
// history and packs as the plug-in stores them.
//  history 0: ok     "Folk evening", reply "Here are warm folk chords in C major.":
//             C (60 64 67) on key 60, Dm (62 65 69, favourite) on 62, Am (57 60 64) on 64
//  history 1: failed "Jazz with extended harmony", reply failedReply
//  history 2: ok     "Jazz ballad", reply longReply: Cmaj9 (48 52 55 59 62) on key 60
//  history 3: ok     "Velmar 1 - Dawn - brighter", reply "Brighter voicings.":
//             F (53 57 60) on key 60, G (55 59 62, favourite) on 61
//  history 4: failed "Newest failed", reply failedReply
//  packs 0 "velmar_1" "Velmar 1": lists "Dawn", "Dusk", "Rain"
//        1 "velmar_3" "Velmar 3": lists "Song 1" to "Song 14"
//        2 "velmar_drelm_vossa" "Velmar Drelm Vossa": lists "Night", "Harbour"
// Each pack list holds two chords on keys 60 and 62. Playing settings: velocity 90,
// strum 20 ms upwards, no humanize; English.
juce::var librarySettings();

extern const char* const failedReply;
extern const char* const longReply;

// One history entry as stored (bank name, reply, chords as (key, notes, favourite)).
struct StoredChord
{
    int key;
    std::vector<int> notes;
    bool favourite = false;
};

juce::var historyEntry (int status, const juce::String& bankName, const juce::String& reply,
                        const std::vector<StoredChord>& chords = {});

juce::var pack (const juce::String& packId, const juce::String& name, const juce::StringArray& lists);

// Writes the settings into the test home's settings file and hands them to the
// process-wide application object (which reads its file only once per process).
void useSettings (const juce::var& settings);

// The processor's 8-byte host state read as the little-endian code.
uint64_t hostStateCode (VornorvelAudioProcessor& processor);

} // namespace testing_support
