#include "core/app/OrvelApp.h"

// The favourite chords of a modified bank follow it into the bank its modification
// yields, on the keys they had.

void OrvelApp::carryFavourites (ChordBankResponse& response, const std::shared_ptr<orvel::ChordBank>& previousBank)
{
    if (previousBank == nullptr || response.bank == nullptr)
        return;

    const auto previousChords = previousBank->chords;
    const auto previousMap = previousBank->triggerMap;

    for (int key = 0; key < orvel::ChordBank::numKeys; ++key)
    {
        const auto index = previousMap[(size_t) key];

        if (index >= 0 && (size_t) index < previousChords.size() && previousChords[(size_t) index].favorited.load())
            response.bank->addChord (previousChords[(size_t) index], (uint8_t) key);
    }
}
