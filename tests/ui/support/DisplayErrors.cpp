#include "DisplayErrors.h"

#include <X11/Xlib.h>

namespace testing_support
{

namespace
{
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

void ignoreDisplayErrors()
{
    static const bool installed = (XSetErrorHandler (ignoreError), true);
    (void) installed;
}

} // namespace testing_support
