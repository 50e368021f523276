#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{

// Mouse and keyboard input through the X server, as a user's devices give it (the XTest
// extension of the test display): a window gets its events, its focus changes and its
// key routing from the server, as in a host. The pointer really moves; it goes back to
// the far corner of the screen when this goes.
//
// A window manager is not run on the test display; the part of it that matters for the
// keyboard is played by focusAsWindowManagerDoes and clickAsWindowManagerDoes: a window
// manager gives the display's focus to a window's frame, a host's top-level window, when
// the user switches to it, and a click-to-focus one also as a click lands.
//
//     DisplayInput input;
//     input.clickAsWindowManagerDoes (hostWindowId, { 400, 300 });
//     ASSERT_TRUE (input.waitForFocusAt ({ 400, 300 }));       // the plug-in took it back
//     input.typeText ("jazz");
//     input.pressKey ("Return");
class DisplayInput
{
public:
    DisplayInput();
    ~DisplayInput();

    // Whether the display and its XTest extension could be used.
    bool isAvailable() const { return display != nullptr; }

    // Moves the pointer to a point of the screen and clicks the left button there.
    void click (juce::Point<int> screenPosition);

    // Gives the display's focus to a top-level window, as a window manager does when the
    // user switches to that window.
    void focusAsWindowManagerDoes (unsigned long topLevelWindow);

    // Gives the display's focus to the innermost window at a point of the screen, as a
    // host gives it to the plug-in's window embedded in its own when its own becomes
    // active. Input sent after that reaches the window after the change of focus.
    void focusWindowAt (juce::Point<int> screenPosition);

    // Gives the display's focus to a top-level window, then clicks.
    void clickAsWindowManagerDoes (unsigned long topLevelWindow, juce::Point<int> screenPosition);

    // Waits until the display's focus is in the innermost window at a point of the
    // screen, where a plug-in's window takes it when a click there reaches it. Input sent
    // after that reaches the window after the change of focus.
    bool waitForFocusAt (juce::Point<int> screenPosition);

    // Waits until the display's focus has left a window and every window inside it.
    bool waitForFocusOutside (unsigned long window);

    // Presses and releases keys: the characters of a text of lower-case letters, digits
    // and spaces, or one key by its X key name ("Return", "a").
    void typeText (const juce::String& text);
    void pressKey (const juce::String& keyName);

private:
    void key (const juce::String& keyName, bool down);
    void flush();

    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DisplayInput)
};

} // namespace testing_support
