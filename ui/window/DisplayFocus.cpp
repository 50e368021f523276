// The framework declares its X display and Xlib's entry points only when asked, and
// Xlib's macros must reach no other source: this file is compiled on its own, without
// the precompiled header (CMakeLists.txt).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DisplayFocus.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
namespace FILE_LOCAL
{
    // Whether `focus` is `window` or lies inside it. An error (the window gone from the
    // server, destroyed with a host's window that held it) counts as no.
    bool isWithin (::Display* display, ::Window window, ::Window focus)
    {
        if (window == focus)
            return true;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        auto* x = juce::X11Symbols::getInstance();

        if (x->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;

        bool found = false;

        for (unsigned int i = 0; i < count && ! found; ++i)
            found = isWithin (display, children[i], focus);

        if (children != nullptr)
            x->xFree (children);

        return found;
    }
}
}

bool DisplayFocus::isIn (juce::ComponentPeer& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    const auto own = (::Window) (juce::pointer_sized_uint) window.getNativeHandle();

    if (display == nullptr || own == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focus = 0;
    int revertTo = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revertTo);

    if (focus == None || focus == PointerRoot)
        return false;

    return FILE_LOCAL::isWithin (display, own, focus);
}

#else

bool DisplayFocus::isIn (juce::ComponentPeer& window)
{
    return window.isFocused();
}

#endif
