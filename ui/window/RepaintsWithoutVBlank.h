#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a window drawing where the display reports no vertical blank.
//
// The framework's Windows window collects repaints and hands them to the system only at
// the display's vertical blank, which it learns from DXGI. Where DXGI reports none (under
// Wine, whose IDXGIOutput::WaitForVBlank is not implemented; on a display that DXGI does
// not list), the window keeps its first picture for good: typed text, a pressed key or
// a new page never shows. While the window's display gives no vertical blank, this hands
// the collected repaints over itself, about as often as a display would.
class RepaintsWithoutVBlank : private juce::Timer
{
public:
    explicit RepaintsWithoutVBlank (juce::Component& window);
    ~RepaintsWithoutVBlank() override;

private:
    void timerCallback() override;

    juce::Component& window;
    juce::VBlankAttachment vBlank;
    bool vBlankSinceLastTick = false;

    JUCE_DECLARE_NON_COPYABLE (RepaintsWithoutVBlank)
};
