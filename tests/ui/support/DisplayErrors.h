#pragma once

namespace testing_support
{

// The framework installs no handler for errors of the display server unless it runs as
// a stand-alone application (a host installs its own). On a bare test display some of
// its requests name atoms that no window manager has made, and Xlib's default handler
// would end the test program: this installs a handler that ignores them. Idempotent.
void ignoreDisplayErrors();

} // namespace testing_support
