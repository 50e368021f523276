#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where a graphics context's origin lies in the image it paints, when it is the framework's
// software renderer and only moves what it draws: the renderer's curves can come out a
// shade different with where in the image they are drawn, so a picture drawn ahead for
// this context must be drawn there too. Nothing otherwise.
std::optional<juce::Point<int>> deviceOffsetOf (juce::Graphics&);
