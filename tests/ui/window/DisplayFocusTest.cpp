#include "ui/window/DisplayFocus.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xlib.h>

using namespace testing_support;

// The display's focus is in a window when it is on the window or on any window inside
// it, and nowhere else: the same answer as the framework's, found without asking about
// any other program's windows.
TEST (DisplayFocusInWindow, TheFocusIsInTheWindowOnItAndOnTheWindowsInsideItOnly)
{
    juce::Component content;
    TestWindow window (content, 200, 100);
    auto& peer = window.getPeer();

    // Another program's windows, some of them inside ours (as a host's or an embedded
    // view's may be), mapped so that they can take the focus.
    auto* other = XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const auto root = DefaultRootWindow (other);
    const auto own = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    const auto makeWindow = [other] (::Window parent)
    {
        const auto w = XCreateSimpleWindow (other, parent, 0, 0, 20, 20, 0, 0, 0);
        XMapWindow (other, w);
        return w;
    };

    const auto inside = makeWindow (own);
    const auto deeper = makeWindow (inside);
    const auto elsewhere = makeWindow (root);
    const auto insideElsewhere = makeWindow (elsewhere);
    XSync (other, False);

    struct Case
    {
        const char* where;
        ::Window focus;
        bool inWindow;
    };

    const Case cases[] = {
        { "on the window",                        own,             true },
        { "on a window inside it",                inside,          true },
        { "two levels inside it",                 deeper,          true },
        { "on another program's window",          elsewhere,       false },
        { "inside another program's window",      insideElsewhere, false },
        { "on the root window",                   root,            false },
        { "following the pointer (PointerRoot)",  PointerRoot,     false },
        { "nowhere",                              None,            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        XSetInputFocus (other, c.focus, RevertToNone, CurrentTime);
        XSync (other, False);

        EXPECT_EQ (DisplayFocus::isIn (peer), c.inWindow);
        EXPECT_EQ (DisplayFocus::isIn (peer), peer.isFocused()) << "the framework answers otherwise";
    }

    XCloseDisplay (other);
}
