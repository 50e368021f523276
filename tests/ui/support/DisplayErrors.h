#pragma once

struct _XDisplay;

namespace testing_support
{

// The framework installs no handler for errors of the display server unless it runs as
// a stand-alone application (a host installs its own). On a bare test display some of
// its requests name atoms that no window manager has made, and Xlib's default handler
// would end the test program. Every program that links DisplayErrors.cpp installs, as it
// starts and before any window, a handler that ignores the errors raised on the
// framework's own display connection (this program's, not a loaded plug-in's) and on the
// test's own connections below. Every other error goes on to the handler that was current
// before: a plug-in's window handles its own, and the rest end the program as Xlib's
// default handler does, so that no test passes on an error hidden.

// The framework's display connection in this program; null before its first window.
_XDisplay* frameworkDisplay();

// A connection of the test's own to the test display (DISPLAY), for looking at and
// working windows of other programs (a host's, Wine's, another test window's), which they
// may destroy between two requests: its errors are ignored like the framework's. Null
// when the display cannot be opened. Close it with closeOwnDisplay.
_XDisplay* openOwnDisplay();
void closeOwnDisplay (_XDisplay*);

// One such connection for the whole program, opened at the first call, for looking at
// windows and pixels again and again while a test waits: a test that opened a connection
// each time would have the X server of a busy machine refuse new clients (the host's
// own among them) while it has not yet reaped the closed ones. Null when the display
// cannot be opened.
_XDisplay* lookingDisplay();

} // namespace testing_support
