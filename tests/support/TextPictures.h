#pragma once

#include <juce_graphics/juce_graphics.h>

// Small helpers for tests that look at drawn text: images of text, where their ink is,
// and where one drawing is found inside another.
namespace testing_support
{
    // An empty, transparent software image.
    juce::Image makeCanvas (int width, int height);

    // Draws text in black with Graphics::drawSingleLineText, starting at x on the baseline.
    juce::Image drawLine (const juce::Font& font, const juce::String& text, int x, int baseline,
                          int width = 400, int height = 100);

    bool hasInk (const juce::Image& image, int x, int y);
    int countInk (const juce::Image& image);

    // The smallest rectangle holding every inked pixel (empty when there is none).
    juce::Rectangle<int> inkBounds (const juce::Image& image);

    bool samePixels (const juce::Image& a, const juce::Image& b);

    // Where the ink of `part` best lies within `whole`: the shift (dx, dy), within
    // +-maxShift, that leaves the fewest of part's inked pixels uninked in whole, and
    // that share of them.
    struct Placement
    {
        int dx = 0, dy = 0;
        double missedShare = 1.0;
    };

    Placement locate (const juce::Image& part, const juce::Image& whole, int maxShift);
}
