#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testing_support
{

// The window's background, behind every page.
inline const juce::Colour windowBackground { 0xff1a1a1a };

// Paints a component with its children into an image of its size, over a background,
// as the screen shows it. The component needs no parent and no window.
juce::Image renderComponent (juce::Component& component, juce::Colour background = windowBackground);

// The largest difference of one channel (alpha, red, green, blue) between two colours.
int colourDistance (juce::Colour a, juce::Colour b);

// "ff1a1a1a"
juce::String describe (juce::Colour c);

// One pixel that matters: where, what colour, how far off it may be (anti-aliasing).
struct PixelCheck
{
    juce::String what;
    juce::Point<int> at;
    juce::Colour expected;
    int tolerance = 6;
};

// Checks every pixel of the table and names each that differs:
//
//     EXPECT_TRUE (pixelsMatch (image, { { "fill",    { 20, 15 }, accent },
//                                        { "outside", { 0, 0 },   background } }));
::testing::AssertionResult pixelsMatch (const juce::Image& image, const std::vector<PixelCheck>& table);

// How many pixels of the area lie within `tolerance` of the colour.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6);

// The smallest rectangle around every pixel of the area that differs from the
// background by more than `tolerance`: where something (text, an icon, a line) is
// drawn. Empty when nothing is.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area,
                                juce::Colour background, int tolerance = 40);

// Whether something is drawn in the area.
bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance = 40);

// The pixel of the area nearest in colour to `colour`, and how near it is: for checking
// that a colour appears at all (text, thin icons), without knowing where exactly.
int nearestColourDistance (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);

} // namespace testing_support
