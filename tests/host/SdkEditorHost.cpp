/*
 * Starts two helper programs, a window manager and an editor host, as child processes and watches
 * from outside, through the X server, what they put on the display. The window manager counts as
 * running once a property on the root window announces it. For the editor host, waitForView polls
 * the window tree for a window of the wanted size and stores its area in view, which
 * waitForPicture then grabs repeatedly, so waitForView has to come first. Both waits also end when
 * the host process does.
 */
#include "SdkEditorHost.h"
#include "HostEditorWindow.h"
#include "support/TestEnvironment.h"
#include "support/TextPictures.h"

#include <functional>

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testing_support
{

namespace
{
namespace FILE_LOCAL
{
    // Calls a function with a connection to the display, closed afterwards.
    template <typename Result>
    Result withDisplay (Result failed, const std::function<Result (Display*)>& use)
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return failed;

        const auto result = use (display);
        XCloseDisplay (display);
        return result;
    }

    bool windowManagerAnnounced()
    {
        return withDisplay<bool> (false, [] (Display* display)
        {
            // Passing True looks the atom up without creating it: None means no client has made it
            // yet, so no window manager can have set the property.
            const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);

            if (check == None)
                return false;

            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            // A missing property, or one of another type, also returns Success but with no items,
            // so the item count has to be checked too.
            const auto found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                                   &type, &format, &items, &left, &data) == Success
                               && items == 1;

            if (data != nullptr)
                XFree (data);

            return found;
        });
    }

    // The first window shown on the screen with the given size, searched from the root
    // down: its area on the screen.
    juce::Rectangle<int> shownWindowOfSize (Display* display, ::Window window, juce::Point<int> size)
    {
        XWindowAttributes attributes {};

        // A window is viewable only if its ancestors are mapped as well, so a hidden one rules out
        // its whole subtree.
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return {};

        if (attributes.width == size.x && attributes.height == size.y)
        {
            int x = 0, y = 0;
            ::Window child {};
            // The attributes give a position relative to the parent, so the window's own origin is
            // translated to root coordinates.
            XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
            return { x, y, size.x, size.y };
        }

        ::Window root {}, parent {};
        ::Window* children = nullptr;
        unsigned int count = 0;
        juce::Rectangle<int> found;

        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            // Depth first, stopping at the first match: an empty rectangle means nothing found
            // yet.
            for (unsigned int i = 0; i < count && found.isEmpty(); ++i)
                found = shownWindowOfSize (display, children[i], size);

            if (children != nullptr)
                XFree (children);
        }

        return found;
    }
}
}

//==============================================================================
WindowManager::WindowManager()
    : process (std::make_unique<juce::ChildProcess>())
{
    // With no stream flags the output isn't collected. If the start fails, running stays false
    // without any waiting.
    if (process->start (juce::StringArray { "openbox", "--sm-disable" }, 0))
        running = pumpUntil ([] { return FILE_LOCAL::windowManagerAnnounced(); });
}

WindowManager::~WindowManager()
{
    process->kill();
    process->waitForProcessToFinish (10000);
}

//==============================================================================
SdkEditorHost::SdkEditorHost (const juce::File& editorHost, const juce::File& bundle)
    : process (std::make_unique<juce::ChildProcess>())
{
    process->start (juce::StringArray { editorHost.getFullPathName(), bundle.getFullPathName() }, 0);
}

SdkEditorHost::~SdkEditorHost()
{
    process->kill();
    process->waitForProcessToFinish (10000);
}

bool SdkEditorHost::isRunning() const
{
    return process->isRunning();
}

juce::Rectangle<int> SdkEditorHost::waitForView (juce::Point<int> size)
{
    pumpUntil ([&]
    {
        view = FILE_LOCAL::withDisplay<juce::Rectangle<int>> ({}, [size] (Display* display)
        {
            return FILE_LOCAL::shownWindowOfSize (display, DefaultRootWindow (display), size);
        });

        // A host that has ended can't show its view any more, so the wait stops and an empty area
        // is returned.
        return ! view.isEmpty() || ! isRunning();
    });

    return view;
}

juce::Image SdkEditorHost::waitForPicture (const std::function<bool (const juce::Image&)>& check)
{
    juce::Image last;
    bool passed = false;

    const bool shown = pumpUntil ([&]
    {
        auto next = grabScreen (view);
        // Compared before last is replaced. Pictures A (fails), B (passes), B end the wait at the
        // third, since the second has no passing one before it.
        const bool still = passed && samePixels (next, last);
        last = next;
        passed = last.isValid() && check (last);
        return (passed && still) || ! isRunning();
    });

    return shown && passed ? last : juce::Image();
}

} // namespace testing_support
