#pragma once

#include "Chord.h"

#include <vector>

// One named chord list inside a chord pack.
struct PackBank
{
    juce::String name;
    std::vector<Chord> chords;
};

// A chord pack downloaded from the chord service.
struct ChordPack
{
    juce::String packId;
    juce::String name;
    juce::String artist;
    juce::String artist_url;
    std::vector<PackBank> chord_banks;
};

// The packs of a pack-list reply, in reply order.
struct ChordPackResponse
{
    std::vector<ChordPack> packs;
};
