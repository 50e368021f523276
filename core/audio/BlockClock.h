#pragma once

#include <cmath>
#include <cstdint>

// Turns audio blocks into whole milliseconds for the chord player's queue, carrying the
// remainder from block to block so no time is lost or invented over many blocks.
class BlockClock
{
public:
    // The whole milliseconds that have passed by the end of a block of numSamples.
    // A block before the host has given a sample rate counts as no time.
    int32_t advance (int numSamples, double sampleRate) noexcept
    {
        if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || numSamples <= 0)
            return 0;

        carriedMs += (double) numSamples * 1000.0 / sampleRate;
        const auto whole = std::floor (carriedMs);
        carriedMs -= whole;
        return whole > 1.0e6 ? 1000000 : (int32_t) whole;
    }

    void reset() noexcept { carriedMs = 0.0; }

private:
    double carriedMs = 0.0;
};
