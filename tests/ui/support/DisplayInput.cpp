/*
 * Plays mouse and keyboard input into the X server over a connection of its own, so that windows
 * receive it as events from the server. The constructor leaves `display` null unless both the
 * connection and XTest work, and the input and waiting methods use it unchecked, so isAvailable()
 * has to be true before they are called. Input and focus requests are queued and then pushed
 * through by flush(), which keeps them in the order of the calls. The waits compare the server's
 * focus window with the window tree.
 */
#include "DisplayInput.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayErrors.h"

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testing_support
{

namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    // Whether `window` lies inside `ancestor` (not counting the window itself).
    bool isInside (Display* display, ::Window window, ::Window ancestor)
    {
        // The focus can be None (0) or PointerRoot (1), which are no windows and have no parents
        // to climb.
        while (window != 0 && window != PointerRoot)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return false;

            if (children != nullptr)
                XFree (children);

            // Tested before the root, so that the root itself can be asked about as an ancestor.
            if (parent == ancestor)
                return true;

            if (parent == root)
                return false;

            window = parent;
        }

        return false;
    }

    // The innermost window shown at a point of the screen.
    ::Window windowAt (Display* display, juce::Point<int> screenPosition)
    {
        const auto root = DefaultRootWindow (display);
        ::Window window = root;

        // Goes down one level a turn, say from the root to a host's frame to the plug-in window in
        // it, until no child holds the point. A point over the bare root gives 0.
        for (;;)
        {
            int x = 0, y = 0;
            ::Window child = 0;

            if (XTranslateCoordinates (display, root, window, screenPosition.x, screenPosition.y, &x, &y, &child) == 0 || child == 0)
                return window == root ? 0 : window;

            window = child;
        }
    }

    ::Window focusWindow (Display* display)
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        return focus;
    }
}

DisplayInput::DisplayInput()
{
    auto* d = openOwnDisplay();

    if (d == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        closeOwnDisplay (d);
        return;
    }

    display = d;
}

DisplayInput::~DisplayInput()
{
    if (display == nullptr)
        return;

    // The pointer goes back to the far corner, away from the windows of later tests.
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, DefaultScreen (d), DisplayWidth (d, DefaultScreen (d)) - 1,
                          DisplayHeight (d, DefaultScreen (d)) - 1, CurrentTime);
    XSync (d, False);
    closeOwnDisplay (d);
}

void DisplayInput::flush()
{
    // Waits until the server has processed the requests sent so far; False keeps events already
    // queued.
    XSync (asDisplay (display), False);
}

void DisplayInput::click (juce::Point<int> screenPosition)
{
    auto* d = asDisplay (display);
    // A button event carries no position: it lands where the pointer is, so the move comes first.
    XTestFakeMotionEvent (d, DefaultScreen (d), screenPosition.x, screenPosition.y, CurrentTime);
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    flush();
}

void DisplayInput::focusAsWindowManagerDoes (unsigned long topLevelWindow)
{
    XSetInputFocus (asDisplay (display), (::Window) topLevelWindow, RevertToParent, CurrentTime);
    flush();
}

void DisplayInput::focusWindowAt (juce::Point<int> screenPosition)
{
    auto* d = asDisplay (display);
    XSetInputFocus (d, windowAt (d, screenPosition), RevertToParent, CurrentTime);
    flush();
}

void DisplayInput::clickAsWindowManagerDoes (unsigned long topLevelWindow, juce::Point<int> screenPosition)
{
    // Focus first: a window that takes the focus on a click then keeps it, where the reverse order
    // would take it away again.
    focusAsWindowManagerDoes (topLevelWindow);
    click (screenPosition);
}

bool DisplayInput::waitForFocusAt (juce::Point<int> screenPosition)
{
    return pumpUntil ([this, screenPosition]
    {
        auto* d = asDisplay (display);
        const auto target = windowAt (d, screenPosition);
        const auto focus = focusWindow (d);
        // Without the check for 0, a point over no window would match a display with no focus.
        return target != 0 && (focus == target || isInside (d, focus, target));
    });
}

bool DisplayInput::waitForFocusOutside (unsigned long window)
{
    return pumpUntil ([this, window] { return ! isInside (asDisplay (display), focusWindow (asDisplay (display)), (::Window) window); });
}

void DisplayInput::key (const juce::String& keyName, bool down)
{
    auto* d = asDisplay (display);
    const auto keySym = XStringToKeysym (keyName.toRawUTF8());
    jassert (keySym != NoSymbol);
    // A key code stands for a key without Shift, so "A" would arrive as "a".
    XTestFakeKeyEvent (d, XKeysymToKeycode (d, keySym), down ? True : False, CurrentTime);
}

void DisplayInput::pressKey (const juce::String& keyName)
{
    key (keyName, true);
    key (keyName, false);
    flush();
}

void DisplayInput::typeText (const juce::String& text)
{
    // Letters and digits are their own X key names, but a space has to be named.
    for (auto c : text)
        pressKey (c == ' ' ? juce::String ("space") : juce::String::charToString (c));
}

} // namespace testing_support
