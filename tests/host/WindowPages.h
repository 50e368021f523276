#pragma once

#include "ui/support/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace testing_support
{

// Which page of the plug-in's window a screenshot of it shows, told by pixels that each
// page shows where the others do not. The display's colours may be a little off from the
// ones drawn, so each pixel is matched within a few steps.
inline const juce::Colour windowFill { 0xff1a1a1a };

inline bool near (const juce::Image& image, int x, int y, juce::Colour expected)
{
    const auto c = image.getPixelAt (x, y);
    return std::abs (c.getRed() - expected.getRed()) <= 4 && std::abs (c.getGreen() - expected.getGreen()) <= 4
           && std::abs (c.getBlue() - expected.getBlue()) <= 4;
}

inline bool showsLogin (const juce::Image& i)  { return near (i, 5, 5, windowFill) && near (i, 400, 100, black) && near (i, 100, 680, windowFill); }
inline bool showsPrompt (const juce::Image& i) { return near (i, 5, 5, windowFill) && near (i, 400, 300, black) && near (i, 100, 680, windowFill); }
inline bool showsMain (const juce::Image& i)   { return near (i, 5, 5, black) && near (i, 400, 661, blue); }

} // namespace testing_support
