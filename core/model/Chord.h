#pragma once

#include "RelaxedAtomic.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One chord: a display name, up to ten MIDI notes in the order the service gave them,
// and the two marks the user can change while the chord is being played.
struct Chord
{
    static constexpr uint64_t maxNotes = 10;

    juce::String name;
    int8_t notes[maxNotes] {};
    uint64_t noteCount = 0;                  // never above maxNotes
    RelaxedAtomic<int8_t> transpose { 0 };   // semitones added when played
    RelaxedAtomic<bool> favorited { false };

    // Appends a note unless the chord is full; returns whether it was kept.
    bool addNote (int8_t note) noexcept
    {
        if (noteCount >= maxNotes)
            return false;

        notes[noteCount++] = note;
        return true;
    }
};
