#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace testing_support
{

// Sees every area of a component that is asked to be repainted (its own and its
// children's, as the window's peer would receive them), and keeps the picture a window
// shows: painted whole at the start, then painted again only where it was asked to be.
// Components repaint what moves or resizes only while they are on the display: show the
// component in a TestWindow.
//
//     TestWindow display (page, 830, 733);
//     RepaintWatcher watcher (page);
//     host.press (60);
//     const auto areas = watcher.takeAreas();       // what the press repainted
//     EXPECT_TRUE (sameAsPaintedWhole (watcher));   // and nothing was left out
class RepaintWatcher
{
public:
    // Painted over the window's background (Pixels.h).
    explicit RepaintWatcher (juce::Component& component);
    ~RepaintWatcher();

    // The areas asked for since the last call, in the component's coordinates, in order.
    std::vector<juce::Rectangle<int>> takeAreas();

    // The areas asked for since the last look, painted as one frame in two ways.
    struct Frame
    {
        // The picture with the frame painted over it at the component's origin.
        juce::Image picture;

        // The frame painted as the window's peer on Linux paints one: into an image as
        // large as its areas, the origin at minus their top-left corner, moved further
        // each frame as other areas of the window repainted with them would move it; and
        // the component painted whole at the same origin, in an image from the same
        // corner. `areas` are the frame's areas in both images.
        juce::Image asPeer, wholeAsPeer;
        juce::RectangleList<int> areas;
        juce::Point<int> origin;
    };

    Frame paintFrame();

    juce::Component& component;

private:
    struct Recorder;
    Recorder* recorder;   // owned by the component
    juce::Image image;
    int frames = 0;
};

// Whether the watcher's picture equals the component painted whole, pixel for pixel,
// and the last frame painted as the window's peer paints it equals the component painted
// whole at the same origin; names where they differ.
::testing::AssertionResult sameAsPaintedWhole (RepaintWatcher& watcher);

} // namespace testing_support
