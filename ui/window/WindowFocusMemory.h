#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the window's memory of where the keyboard focus goes true to what holds it.
//
// The framework's window remembers which component had the keyboard focus when the
// window lost the display's focus, and hands the focus back to that component when the
// display's focus returns. In a plug-in window the display's focus leaves and returns
// around clicks: a window manager gives it to the host's frame as the click lands, the
// framework takes it back while it handles the press, and the clicked component takes
// the keyboard focus; when the display's focus then arrives, the window hands the
// keyboard focus back to the component it remembered (the button that opened the
// history, say). A host that hides the window and shows it again leaves the same stale
// memory for the next click. A text field clicked in between never kept the keys.
//
// Watching the clicks in the window, this makes the window remember every component a
// click gives the focus to, so that the display's focus coming back finds it there.
class WindowFocusMemory : private juce::MouseListener
{
public:
    // Watches the clicks on the window's content and on everything inside it.
    explicit WindowFocusMemory (juce::Component& windowContent);
    ~WindowFocusMemory() override;

    // Makes the window remember `component`, which holds the keyboard focus now, as the
    // one to hand the focus back to. Nothing changes when the window would leave the
    // focus with it anyway.
    static void remember (juce::Component& component);

private:
    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (WindowFocusMemory)
};
