/*
 * Builds a bank's chord list with a key map of indexes into it, -1 marking a free key, and looks
 * chords up through that map.
 */
#include "ChordBank.h"
#include "ChordPack.h"

namespace orvel
{

ChordBank::ChordBank (juce::String bankName, juce::String bankSessionId)
    : name (std::move (bankName)), sessionId (std::move (bankSessionId))
{
    triggerMap.fill (-1);
}

void ChordBank::addChord (const Chord& chord, uint8_t key)
{
    const auto index = (int32_t) chords.size();
    chords.push_back (chord);

    if (key == 0 || key >= numKeys)
        return;

    if (triggerMap[key] >= 0)
    {
        // Works downwards so that no entry is overwritten before it is copied; the entry on key
        // 127 drops off, though its chord stays in the list.
        for (int k = numKeys - 1; k > key; --k)
            triggerMap[(size_t) k] = triggerMap[(size_t) k - 1];

        triggerMap[key] = -1;
    }

    triggerMap[key] = index;
}

Chord* ChordBank::chordForNote (uint8_t key) noexcept
{
    return const_cast<Chord*> (static_cast<const ChordBank&> (*this).chordForNote (key));
}

const Chord* ChordBank::chordForNote (uint8_t key) const noexcept
{
    if (key >= numKeys)
        return nullptr;

    const auto index = triggerMap[key];

    if (index < 0 || (size_t) index >= chords.size())
        return nullptr;

    // Points into the vector, so a later addChord may invalidate it.
    return &chords[(size_t) index];
}

std::shared_ptr<ChordBank> ChordBank::fromPackItem (const PackBank& list, juce::String packName)
{
    auto bank = std::make_shared<ChordBank> (packName + " - " + list.name, "pack");
    bank->fromPack = true;

    int key = 48;

    // The 81st chord reaches key 128 and gets no key; the cap at 255 stops 257 from wrapping to
    // key 1.
    for (const auto& chord : list.chords)
        bank->addChord (chord, (uint8_t) juce::jmin (key++, 255));

    return bank;
}

} // namespace orvel
