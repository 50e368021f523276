// The framework declares its display only when asked for its X declarations, which then
// come before its header: this file goes without the precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DisplayErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <set>

namespace testing_support
{

namespace
{
    XErrorHandler previousHandler = nullptr;

    std::mutex ownDisplaysLock;
    std::set<::Display*> ownDisplays;

    bool isOwnDisplay (::Display* display)
    {
        const std::lock_guard<std::mutex> lock (ownDisplaysLock);
        return ownDisplays.count (display) != 0;
    }

    int ignoreFrameworkErrors (::Display* display, XErrorEvent* event)
    {
        if (display != nullptr && (display == frameworkDisplay() || isOwnDisplay (display)))
            return 0;

        return previousHandler != nullptr ? previousHandler (display, event) : 0;
    }
}

namespace
{
    // Installed as the program starts, before any window: a plug-in window's handler then
    // always stands on top of this one and steps down when its windows have gone, as it
    // does over a host's.
    const bool installedAtStart = (previousHandler = XSetErrorHandler (ignoreFrameworkErrors), true);
}

_XDisplay* openOwnDisplay()
{
    auto* display = XOpenDisplay (nullptr);

    if (display != nullptr)
    {
        const std::lock_guard<std::mutex> lock (ownDisplaysLock);
        ownDisplays.insert (display);
    }

    return display;
}

void closeOwnDisplay (_XDisplay* display)
{
    if (display == nullptr)
        return;

    // Errors of its last requests are read as it closes.
    XCloseDisplay (display);
    const std::lock_guard<std::mutex> lock (ownDisplaysLock);
    ownDisplays.erase (display);
}

_XDisplay* lookingDisplay()
{
    static auto* const display = openOwnDisplay();
    return display;
}

_XDisplay* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

} // namespace testing_support
