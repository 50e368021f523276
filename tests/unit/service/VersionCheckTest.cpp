#include "core/app/OrvelApp.h"

#include <gtest/gtest.h>

TEST (VersionCheck, ComparesTheFirstThreePartsAsNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        { "1.4.10", true },
        { "1.4.3", true },
        { "1.5", true },
        { "2", true },
        { "1.4.2", false },
        { "1.4", false },
        { "1.4.2.9", false },            // the fourth part is not compared
        { "1.4.1", false },
        { "0.9.9", false },
        { "", false },
        { "1.4.x", false },              // a part without leading digits reads as 0
        { "1.4.3-beta", true },          // leading digits are enough
        { "1..3", false },
        { "v2.0.0", false },
        { "1.4.99999999999999999999", true },   // saturates instead of wrapping negative
    };

    for (const auto& [candidate, newer] : cases)
        EXPECT_EQ (isNewerVersion ("1.4.2", candidate), newer) << candidate;

    EXPECT_TRUE (isNewerVersion ("1.4.x", "1.4.1"));
    EXPECT_TRUE (isNewerVersion ("", "0.0.1"));
    EXPECT_FALSE (isNewerVersion ("", "0"));
}
