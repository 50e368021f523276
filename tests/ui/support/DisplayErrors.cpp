// The framework declares its display only when asked for its X declarations, which then
// come before its header: this file goes without the precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DisplayErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{

namespace
{
    XErrorHandler previousHandler = nullptr;

    int ignoreFrameworkErrors (::Display* display, XErrorEvent* event)
    {
        if (display != nullptr && display == frameworkDisplay())
            return 0;

        return previousHandler != nullptr ? previousHandler (display, event) : 0;
    }
}

void ignoreDisplayErrors()
{
    static const bool installed = (previousHandler = XSetErrorHandler (ignoreFrameworkErrors), true);
    (void) installed;
}

_XDisplay* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

} // namespace testing_support
