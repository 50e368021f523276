#pragma once

#include <juce_core/juce_core.h>

// Keeps the X errors of our windows away from the host.
//
// The framework's window code makes requests on its own display connection that the X
// server may refuse: on a display without a window manager it sets a property with an
// atom nobody has made; on a focus change it walks the parents of the focused window,
// which another program may have destroyed meanwhile. The framework handles such errors
// only in a stand-alone application; in a plug-in they reach the host's handler, and
// Xlib's default handler, like GTK's, ends the host's process.
//
// While a window of ours exists (each holds one of these), errors raised on the
// framework's display are ignored, as the framework does in a stand-alone application
// (a debug build says which request failed). Every other display's errors go on,
// unchanged, to the handler that was current before ours. When the last window has gone
// and the framework has finished taking its window down, the previous handler is put back
// if ours is still the current one; a handler installed after ours (which may call ours)
// keeps ours in its place, passing everything on. The plug-in's module is never unloaded
// (it is linked with -z nodelete), so a handler that calls ours never calls into unloaded
// code. Message thread only. Does nothing where there is no X display.
class DisplayErrorHandler
{
public:
    DisplayErrorHandler();
    ~DisplayErrorHandler();

private:
    // Whether this one counts among the windows open (there was a display to handle).
    bool holds = false;

    JUCE_DECLARE_NON_COPYABLE (DisplayErrorHandler)
};
