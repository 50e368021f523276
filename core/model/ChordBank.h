#pragma once

#include "Chord.h"

#include <array>
#include <memory>
#include <vector>

struct PackBank;

namespace orvel
{

// A named set of chords with the map from MIDI trigger key to chord. Always held by
// std::shared_ptr; its chords and map are built before the bank is shared and only the
// chords' transpose and favourite marks change afterwards.
class ChordBank
{
public:
    static constexpr int numKeys = 128;

    ChordBank (juce::String name, juce::String sessionId);

    // Appends a copy of the chord and, unless key is 0, maps key to it; a chord already
    // on that key and every entry above it move one key up. Keys above 127 leave the
    // chord appended without a key.
    void addChord (const Chord& chord, uint8_t key);

    // The chord the key triggers, or nullptr for a free key or an entry naming no chord.
    Chord* chordForNote (uint8_t key) noexcept;
    const Chord* chordForNote (uint8_t key) const noexcept;

    static std::shared_ptr<ChordBank> fromPackItem (const PackBank& list, juce::String packName);

    juce::String name;
    juce::String sessionId;
    std::vector<Chord> chords;
    std::array<int32_t, numKeys> triggerMap;
    bool fromPack = false;
};

} // namespace orvel
