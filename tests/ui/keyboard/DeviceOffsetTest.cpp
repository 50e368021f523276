/*
 * Checks deviceOffsetOf on graphics contexts that are untouched, moved, opened on a part of a
 * larger image, scaled or turned. Each case gets a context of its own, changes it through its
 * function and compares the offset found with the expected one, which is empty where the transform
 * is more than a shift.
 */
#include "ui/keyboard/DeviceOffset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// Where a context's origin lies in the image it paints: a picture drawn ahead for it is
// drawn there, so the renderer's curves come out as the context would draw them.
TEST (DeviceOffset, IsWhereTheContextsOriginLiesInTheImageItPaints)
{
    // The software type is asked for explicitly, since JUCE's default image type depends on the
    // platform and may paint through a different kind of context.
    const juce::Image image (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());

    struct Case
    {
        const char* what;
        juce::Image paintedImage;
        std::function<void (juce::Graphics&)> set;
        std::optional<juce::Point<int>> offset;
    };

    // Shifts add up, (3, 4) and (5, 6) giving (8, 10), and a restored state takes its shift back.
    // A clipped image counts from the larger image's corner.
    const std::vector<Case> cases {
        { "untouched",                      image,                                   [] (juce::Graphics&) {},                                             juce::Point<int>() },
        { "moved",                          image,                                   [] (juce::Graphics& g) { g.setOrigin ({ 12, -7 }); },                juce::Point<int> (12, -7) },
        { "moved twice",                    image,                                   [] (juce::Graphics& g) { g.setOrigin ({ 3, 4 }); g.setOrigin ({ 5, 6 }); }, juce::Point<int> (8, 10) },
        { "moved inside a saved state",     image,                                   [] (juce::Graphics& g) { g.saveState(); g.setOrigin ({ 9, 9 }); g.restoreState(); }, juce::Point<int>() },
        { "a part of a larger image",       image.getClippedImage ({ 10, 20, 30, 30 }), [] (juce::Graphics&) {},                                          juce::Point<int> (10, 20) },
        { "scaled",                         image,                                   [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }, std::nullopt },
        { "turned",                         image,                                   [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.5f)); }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto painted = c.paintedImage;
        juce::Graphics g (painted);
        c.set (g);
        const auto offset = deviceOffsetOf (g);
        // Ends the test when only one side has a value, so both can be dereferenced below.
        ASSERT_EQ (offset.has_value(), c.offset.has_value());

        if (offset.has_value())
        {
            EXPECT_EQ (offset->x, c.offset->x);
            EXPECT_EQ (offset->y, c.offset->y);
        }
    }
}
