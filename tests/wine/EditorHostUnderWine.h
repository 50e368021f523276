#pragma once

#include "WinePrefix.h"
#include "host/EditorHostProcess.h"

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{

// The VST3 SDK's editor host for Windows (editorhost.exe) running under Wine with a
// plug-in bundle, as a Windows user's DAW would be.
class EditorHostUnderWine : public EditorHostProcess
{
public:
    // Starts the host on the bundle in the prefix.
    EditorHostUnderWine (WinePrefix& prefix, const juce::File& editorHost, const juce::File& bundle);

    // Waits until the plug-in's window shows a picture that looksAlike `expected`, or the
    // time runs out. Returns the last picture of the plug-in's view either way (an invalid
    // image when no window showed); its place on the screen is then getViewOrigin().
    juce::Image waitForView (const juce::Image& expected);
};

// How two pictures of one size differ, counting a pixel as differing when no pixel at
// most one step away in the other picture has nearly its colour: edges drawn a fraction
// of a pixel apart do not count, glyphs of other shapes do. `share` is the share of such
// pixels in the whole picture (1 when the sizes differ), `worstTile` their number in the
// 16 x 16 tile that has most.
struct PictureDifference
{
    double share = 1.0;
    int worstTile = 256;
};

PictureDifference compare (const juce::Image& a, const juce::Image& b);

// Whether two pictures show the same: text drawn by another rasteriser of the same
// outlines passes, text drawn with wrong glyphs does not (its worst tiles differ in a
// quarter of their pixels and more, against a tenth at most).
bool looksAlike (const juce::Image& a, const juce::Image& b);

// Where `part` lies best within `whole` (the top-left corner that differs least, judged on
// a sparse grid of pixels), searched inside `area` of whole.
juce::Point<int> bestPlace (const juce::Image& part, const juce::Image& whole, juce::Rectangle<int> area);

} // namespace testing_support
