#pragma once

#include <juce_core/juce_core.h>

namespace testing_support
{

// A settings file as the plug-in writes it, with a history and packs to select from:
//  history 0: status 0, "First" with C major (60 64 67) on key 60, D minor (62 65 69)
//             on 62 and A minor (57 60 64) on 64
//  history 1: status 1 (failed), "Failed"
//  history 2: status 0, "Second" with A minor (57 60 64) on key 60
//  history 3: status 0, "Third" with F major (53 57 60) on key 60, favourite on 61
//  history 4: status 1 (failed), "Newest failed"
//  packs 0 to 2, each with six lists "L0" to "L5" of two chords.
// Playing settings: velocity level 90, no humanize, strum 20 ms upwards.
juce::String settingsWithHistoryAndPacks (const juce::String& extraTopLevelJson = {});

// A "chordBankHistory" member for the settings above (as extra JSON) with one bank,
// "Burst": 64 chords of seven notes between 36 and 95 on keys 40 to 103, most notes
// shared by several chords.
juce::String burstHistoryJson();

// Writes the text into the settings file under the given home folder, creating folders.
juce::File writeSettingsFile (const juce::File& home, const juce::String& text);

// Reads the settings file under the home folder as JSON (a void var when missing).
juce::var readSettingsFile (const juce::File& home);

} // namespace testing_support
