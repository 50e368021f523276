/*
 * Shows a component in a real desktop window and feeds it input by calling the window's peer
 * directly. The constructor parks the real pointer, shows the window and waits for the focus,
 * because the peer exists only while the window is on the desktop. Moves, presses and releases go
 * through sendMouse, which stores the modifiers in JUCE's global state; a button pressed by one
 * call is therefore still held in the next until a move or release drops it. The free functions at
 * the end search the desktop for popup menus, which are not children of the window.
 */
#include "TestWindow.h"
#include "Pixels.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace testing_support
{

TestWindow::TestWindow (juce::Component& contentToShow, int width, int height, juce::Colour background)
    : TestWindow (contentToShow, width, height, { 0, 0, width, height }, background)
{
}

TestWindow::TestWindow (juce::Component& contentToShow, int width, int height,
                        juce::Rectangle<int> contentBounds, juce::Colour background)
    : content (contentToShow)
{
    // The display's real pointer would send the window its own enter and move events:
    // keep it in the far corner, away from the window.
    const auto display = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    // getBottomRight() lies one past the last pixel: for an area of 1280 x 1024 at the origin it
    // is (1280, 1024), so the pointer goes to (1279, 1023).
    juce::Desktop::setMousePosition (display.getBottomRight() - juce::Point<int> (1, 1));

    window.background = background;
    window.setOpaque (true);
    window.setBounds (0, 0, width, height);
    window.addAndMakeVisible (content);
    content.setBounds (contentBounds);

    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);

    // Reported as a non-fatal failure: the constructor still finishes and the test body runs on.
    if (! waitUntilFocused())
        ADD_FAILURE() << "the test display never gave the window its keyboard focus";
}

TestWindow::~TestWindow()
{
    // The modifiers outlive the window: a test that ends between mouseDown and mouseUp would
    // otherwise leave its button held for the next one.
    juce::ModifierKeys::currentModifiers = {};
    // The content belongs to the caller, so it is taken out here, not deleted.
    window.removeChildComponent (&content);
    window.removeFromDesktop();
}

juce::ComponentPeer& TestWindow::getPeer()
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);
    return *peer;
}

juce::Point<int> TestWindow::centreOf (const juce::Component& component) const
{
    return window.getLocalArea (&component, component.getLocalBounds()).getCentre();
}

void TestWindow::sendMouse (juce::Point<int> position, juce::ModifierKeys mods)
{
    // As the windowing system's event handler does: the current modifiers first, then
    // the event through the peer.
    juce::ModifierKeys::currentModifiers = mods;
    getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void TestWindow::moveMouse (juce::Point<int> position)
{
    sendMouse (position, juce::ModifierKeys::currentModifiers.withoutMouseButtons());
}

void TestWindow::mouseDown (juce::Point<int> position, juce::ModifierKeys button)
{
    // The move without buttons comes first, so that the pointer has entered the component before
    // the press, as with a real mouse.
    moveMouse (position);
    sendMouse (position, juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (button.getRawFlags()));
}

void TestWindow::mouseUp (juce::Point<int> position)
{
    // An event with no button in its modifiers is what the mouse source takes as the release.
    sendMouse (position, juce::ModifierKeys::currentModifiers.withoutMouseButtons());
}

void TestWindow::click (juce::Point<int> position)
{
    mouseDown (position);
    mouseUp (position);
}

void TestWindow::click (const juce::Component& component)
{
    click (centreOf (component));
}

void TestWindow::rightClick (juce::Point<int> position)
{
    mouseDown (position, juce::ModifierKeys::rightButtonModifier);
    mouseUp (position);
}

void TestWindow::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    mouseDown (from);
    // Taken after the press, so it includes the held button; without that the steps would be plain
    // moves.
    const auto pressed = juce::ModifierKeys::currentModifiers;

    for (int i = 1; i <= steps; ++i)
    {
        // The press already covers `from`, so i starts at 1 and ends exactly on `to`: (0, 0) to
        // (80, 0) in 8 steps gives x 10, 20, up to 80. With 0 steps there is just the press and
        // the release.
        const auto t = (float) i / (float) steps;
        const auto p = from.toFloat() + (to - from).toFloat() * t;
        sendMouse (p.roundToInt(), pressed);
    }

    mouseUp (to);
}

void TestWindow::dragTo (juce::Point<int> position)
{
    sendMouse (position, juce::ModifierKeys::currentModifiers);
}

void TestWindow::wheel (juce::Point<int> position, float deltaY)
{
    // Puts the pointer over the target first; a button still held counts as released from here on.
    moveMouse (position);

    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;

    getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                juce::Time::currentTimeMillis(), details);
}

bool TestWindow::waitUntilFocused()
{
    return pumpUntil ([this]
    {
        auto& peer = getPeer();

        // The focus arrives through the windowing system, so it is asked for again whenever the
        // condition runs without it.
        if (! peer.isFocused())
            peer.grabFocus();

        return peer.isFocused();
    });
}

bool TestWindow::pressKey (const juce::KeyPress& key)
{
    waitUntilFocused();
    return getPeer().handleKeyPress (key);
}

void TestWindow::typeText (const juce::String& text)
{
    for (auto c : text)
    {
        // Key codes as the windowing system gives them: letters as capitals.
        const auto keyCode = (c >= 'a' && c <= 'z') ? (int) (c - 'a' + 'A') : (int) c;
        // For 'a' the key code is 65 ('A') while the text character stays 'a'. Shift is not added
        // for capitals.
        pressKey (juce::KeyPress (keyCode, juce::ModifierKeys::currentModifiers.withoutMouseButtons(), c));
    }
}

juce::Image TestWindow::snapshot()
{
    return renderComponent (window, window.background);
}

void TestWindow::settle()
{
    pumpPostedMessages();
}

juce::Component* shownPopupMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* c = desktop.getComponent (i);

        // The null check must come first, as typeid of a dereferenced null pointer throws. JUCE
        // keeps its menu window class private, so it is recognised by its run-time type name,
        // which contains the class name even when mangled.
        if (c != nullptr && c->isShowing() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
            return c;
    }

    return nullptr;
}

juce::Component* findPopupMenuWindow()
{
    juce::Component* menu = nullptr;
    // The condition stores its latest result, so if the wait gives up, `menu` holds the null of
    // the last look.
    pumpUntil ([&menu] { return (menu = shownPopupMenuWindow()) != nullptr; });
    return menu;
}

} // namespace testing_support
