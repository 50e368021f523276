/*
 * Feeds a BlockClock blocks of samples and checks the whole milliseconds it returns: the fraction
 * left over goes into the next call, so 100 blocks of 512 samples at 44100 Hz, 1160.998 ms, add up
 * to 1160.
 */
#include "core/audio/BlockClock.h"

#include <gtest/gtest.h>

TEST (BlockClock, CarriesTheRemainderSoLongRunsKeepExactTime)
{
    struct Case { double rate; int samples; int blocks; int expectedTotalMs; };

    const Case cases[] = {
        { 48000.0, 480, 100, 1000 },    // whole milliseconds per block
        { 44100.0, 512, 100, 1160 },    // 11.61 ms per block, not 12
        { 48000.0, 16, 300, 100 },      // a third of a millisecond per block, not 0
        { 96000.0, 32, 3000, 1000 },
    };

    for (const auto& c : cases)
    {
        // Each case needs its own clock, since a carried fraction would leak into the next total.
        BlockClock clock;
        int total = 0;

        for (int i = 0; i < c.blocks; ++i)
            total += clock.advance (c.samples, c.rate);

        EXPECT_EQ (total, c.expectedTotalMs) << c.rate << " Hz, " << c.samples << " samples";
    }
}

TEST (BlockClock, NoSampleRateMeansNoTime)
{
    BlockClock clock;

    EXPECT_EQ (clock.advance (512, 0.0), 0);
    EXPECT_EQ (clock.advance (512, -1.0), 0);
    EXPECT_EQ (clock.advance (512, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ (clock.advance (512, std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ (clock.advance (0, 48000.0), 0);
}
