#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{

// A real top-level window on the test display (Xvfb) holding one component, fed with
// mouse and keyboard input through the window's peer the way the windowing system
// delivers it: hit-testing, mouse sources, focus and key routing are the framework's
// own. Positions are in window coordinates.
//
//     OnlineUnlockForm form;
//     TestWindow window (form, 830, 733);          // the form gets (0, 0, 830, 733)
//     window.click (form.emailEditor);
//     window.typeText ("ann@example.com");
//     window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
//
// Suites whose name ends in "InWindow" run one at a time (the display has one keyboard
// focus); put every test that uses a TestWindow in such a suite.
class TestWindow
{
public:
    // Adds the component to a window of the given size, filled with the background, at
    // the given bounds (the whole window when none are given), shows the window and
    // waits until it has the keyboard focus.
    TestWindow (juce::Component& content, int width, int height,
                juce::Colour background = juce::Colour (0xff1a1a1a));
    TestWindow (juce::Component& content, int width, int height, juce::Rectangle<int> contentBounds,
                juce::Colour background = juce::Colour (0xff1a1a1a));
    ~TestWindow();

    juce::Component& getWindow() { return window; }
    juce::ComponentPeer& getPeer();

    // The centre of a component inside the window, in window coordinates.
    juce::Point<int> centreOf (const juce::Component& component) const;

    //==== mouse ==========================================================================
    void moveMouse (juce::Point<int> position);
    void mouseDown (juce::Point<int> position, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
    void mouseUp (juce::Point<int> position);
    void click (juce::Point<int> position);
    void click (const juce::Component& component);
    void rightClick (juce::Point<int> position);

    // Presses at `from`, moves to `to` in steps, releases there.
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);

    // Moves the mouse with the buttons held as they are (after mouseDown: a drag step).
    void dragTo (juce::Point<int> position);

    // Turns the mouse wheel over a position (positive deltaY scrolls up).
    void wheel (juce::Point<int> position, float deltaY);

    //==== keyboard =======================================================================
    // Sends a key to the component that has the keyboard focus (the window first takes
    // the display's focus back if it lost it). Returns whether a component used it.
    // What a component does in a posted message (a text editor's onReturnKey) happens
    // when the message loop runs next: settle() or pumpUntil().
    bool pressKey (const juce::KeyPress& key);

    // Types each character as a key press.
    void typeText (const juce::String& text);

    // Whether the display's keyboard focus is in this window; waits for it to get there.
    bool waitUntilFocused();

    //==== rendering ======================================================================
    // The window as it is drawn now (painted into an image, not read from the screen).
    juce::Image snapshot();

    // Runs the message loop until what the input so far posted (a button's click, a
    // scroll bar's move, a text editor's onReturnKey) has been delivered.
    static void settle();

private:
    struct Window : juce::Component
    {
        juce::Colour background;
        void paint (juce::Graphics& g) override { g.fillAll (background); }
    };

    void sendMouse (juce::Point<int> position, juce::ModifierKeys mods);

    Window window;
    juce::Component& content;
};

// The open popup menu's window: popup menus are top-level windows of their own. Waits
// for one to appear; nullptr when none did.
juce::Component* findPopupMenuWindow();

// The popup menu window showing now, without waiting; nullptr when there is none. A menu
// opens its window while it handles the click or key that opened it, so after those
// were handled (TestWindow::settle) this tells that none opened.
juce::Component* shownPopupMenuWindow();

} // namespace testing_support
