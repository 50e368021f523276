#pragma once

#include "core/model/ChordBank.h"

#include <utility>
#include <vector>

namespace testing_support
{

// The keys a bank maps, in ascending order.
inline std::vector<int> mappedKeys (const orvel::ChordBank& bank)
{
    std::vector<int> keys;

    for (int k = 0; k < orvel::ChordBank::numKeys; ++k)
        if (bank.triggerMap[(size_t) k] >= 0)
            keys.push_back (k);

    return keys;
}

// The bank's mapped keys with the chord index each names, in ascending key order.
inline std::vector<std::pair<int, int>> mappedEntries (const orvel::ChordBank& bank)
{
    std::vector<std::pair<int, int>> entries;

    for (auto k : mappedKeys (bank))
        entries.emplace_back (k, bank.triggerMap[(size_t) k]);

    return entries;
}

} // namespace testing_support
