#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the display's keyboard focus is in a window now: on the window itself or on a
// window inside it.
//
// The framework's own answer (ComponentPeer::isFocused) asks the X server for the parents
// of whichever window has the focus, a window of another program that may be destroyed
// at any moment; this one lists the windows downward from the window's own and compares
// the focus with them, so that no other program's window is ever queried. Where there is
// no X display, the framework's answer.
namespace DisplayFocus
{
    bool isIn (juce::ComponentPeer& window);
}
