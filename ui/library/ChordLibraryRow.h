#pragma once

#include "MouseWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvel
{

// One clickable line of the chord library: a title, yellow with a yellow line under it
// while the mouse is over it. A press on the title clicks it, wherever it is let go.
class ChordLibraryRow : public juce::Component
{
public:
    ChordLibraryRow (const juce::String& title, std::function<void()> onClick);
    ~ChordLibraryRow() override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label titleLabel;
    bool hovered = false;
    std::function<void()> onClick;
    MouseWatcher hoverWatcher;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordLibraryRow)
};

} // namespace orvel
