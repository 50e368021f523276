#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{

// The pictures the tests draw for people to look at go below <build>/ui-pictures.

// <build>/ui-pictures/<subfolder>, or the whole folder when no subfolder is given.
juce::File picturesFolder (const juce::String& subfolder = {});

// Writes the image as a PNG file, with the folders it goes in. Test programs that run
// side by side make the same folders at the same moment, the first time in a fresh build
// tree; juce::File::createDirectory gives up when another process makes one of the
// missing folders first, so they are made in a way that takes that in its stride.
bool writePng (const juce::Image& image, const juce::File& file);

} // namespace testing_support
