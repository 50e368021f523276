#include "support/PicturesFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The test programs run side by side and write their pictures into one folder tree, which
// a fresh build tree does not have yet: the first writers make its folders at the same
// moment, and every one of them must still write its picture.
TEST (PicturesFolder, WritersSideBySideInAFreshTreeAllWrite)
{
    const auto scratch = juce::File::createTempFile ("pictures-folder");
    const juce::Image image (juce::Image::ARGB, 4, 4, true);
    constexpr int writers = 4;
    int failed = 0;

    for (int round = 0; round < 100; ++round)
    {
        const auto tree = scratch.getChildFile ("round-" + juce::String (round)).getChildFile ("ui-pictures");
        std::atomic<int> ready { 0 };
        std::atomic<int> failedThisRound { 0 };
        std::vector<std::thread> threads;

        for (int w = 0; w < writers; ++w)
        {
            threads.emplace_back ([&, w]
            {
                const auto file = tree.getChildFile (w % 2 == 0 ? "en" : "pictures").getChildFile ("p" + juce::String (w) + ".png");

                // All at once, as far as the machine lets them.
                ++ready;

                while (ready.load() < writers)
                    std::this_thread::yield();

                if (! testing_support::writePng (image, file) || ! file.existsAsFile())
                    ++failedThisRound;
            });
        }

        for (auto& t : threads)
            t.join();

        failed += failedThisRound.load();
    }

    EXPECT_EQ (failed, 0);
    scratch.deleteRecursively();
}
