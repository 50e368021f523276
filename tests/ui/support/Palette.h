#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{

// The window's colours that the tests look for.
inline const juce::Colour yellow   { 0xfff9cc04 };   // the accent
inline const juce::Colour blue     { 0xffa9c1ff };
inline const juce::Colour grey     { 0xff9f9f9f };
inline const juce::Colour darkGrey { 0xff4b4b4b };
inline const juce::Colour black    { 0xff000000 };
inline const juce::Colour white    { 0xffffffff };

} // namespace testing_support
