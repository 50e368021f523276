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

    // The picture with the areas asked for since the last call painted over it.
    juce::Image picture();

    juce::Component& component;

private:
    struct Recorder;
    Recorder* recorder;   // owned by the component
    juce::Image image;
};

// Whether the watcher's picture equals the component painted whole, pixel for pixel;
// names where they differ.
::testing::AssertionResult sameAsPaintedWhole (RepaintWatcher& watcher);

} // namespace testing_support
