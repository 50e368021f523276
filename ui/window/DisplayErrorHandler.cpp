// The framework declares its X display and Xlib's entry points only when asked, and
// Xlib's macros must reach no other source: this file is compiled on its own, without
// the precompiled header (CMakeLists.txt).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DisplayErrorHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD

#include <atomic>

namespace
{
namespace FILE_LOCAL
{
    // The display whose errors are ours to ignore: the framework's, from the first
    // window's opening until the previous handler is put back; none otherwise. Read by
    // the handler, on whatever thread Xlib reports an error.
    std::atomic<::Display*> displayHandled { nullptr };

    // The handler that was current before ours: every error not ours goes to it.
    std::atomic<XErrorHandler> previousHandler { nullptr };

    // Message thread only: the windows open, and whether ours stands in the chain of
    // handlers (installed and not yet taken out).
    int windowsOpen = 0;
    bool inChain = false;

    int handleError (::Display* display, XErrorEvent* event)
    {
        if (display != nullptr && display == displayHandled.load())
        {
           #if JUCE_DEBUG
            char error[128] = {};
            char request[128] = {};
            auto* x = juce::X11Symbols::getInstance();
            x->xGetErrorText (display, event->error_code, error, (int) sizeof (error));
            x->xGetErrorDatabaseText (display, "XRequest", juce::String ((int) event->request_code).toRawUTF8(),
                                      "unknown request", request, (int) sizeof (request));
            DBG ("X error on the window's display ignored: " << error << " in " << request
                 << " (request " << (int) event->request_code << "." << (int) event->minor_code << ")");
           #endif

            return 0;
        }

        if (auto* previous = previousHandler.load())
            return previous (display, event);

        return 0;
    }

    // Once the last window has gone: the replies to every request the framework has made
    // so far are read (with any error among them, still ours), then the previous handler
    // is put back, but only where ours is still the current one: a handler installed
    // after ours may call ours, which stays in its place and passes everything on.
    void letGo()
    {
        if (auto* display = displayHandled.load())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            juce::X11Symbols::getInstance()->xSync (display, False);
        }

        displayHandled = nullptr;

        if (! inChain)
            return;

        auto* x = juce::X11Symbols::getInstance();
        const auto current = x->xSetErrorHandler (previousHandler.load());

        if (current == handleError)
            inChain = false;
        else
            x->xSetErrorHandler (current);
    }

    // Lets go at the framework's shutdown at the latest, before its display closes
    // (objects deleted at shutdown go in the reverse order of their making, and this one
    // is made after the framework's window system).
    struct LetGoAtShutdown : juce::DeletedAtShutdown
    {
        ~LetGoAtShutdown() override
        {
            if (windowsOpen == 0)
                letGo();

            instance = nullptr;
        }

        static inline LetGoAtShutdown* instance = nullptr;
    };
}
}

DisplayErrorHandler::DisplayErrorHandler()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    holds = true;
    ++FILE_LOCAL::windowsOpen;
    FILE_LOCAL::displayHandled = display;

    if (! FILE_LOCAL::inChain)
    {
        const auto previous = juce::X11Symbols::getInstance()->xSetErrorHandler (FILE_LOCAL::handleError);

        if (previous != FILE_LOCAL::handleError)
            FILE_LOCAL::previousHandler = previous;

        FILE_LOCAL::inChain = true;
    }

    if (FILE_LOCAL::LetGoAtShutdown::instance == nullptr)
        FILE_LOCAL::LetGoAtShutdown::instance = new FILE_LOCAL::LetGoAtShutdown();
}

DisplayErrorHandler::~DisplayErrorHandler()
{
    if (! holds || --FILE_LOCAL::windowsOpen > 0)
        return;

    // The framework takes a window off the display after its content has gone (a host's
    // wrapper deletes the editor first): its errors come later still.
    juce::MessageManager::callAsync ([]
    {
        if (FILE_LOCAL::windowsOpen == 0)
            FILE_LOCAL::letGo();
    });
}

#else

DisplayErrorHandler::DisplayErrorHandler() { juce::ignoreUnused (holds); }
DisplayErrorHandler::~DisplayErrorHandler() = default;

#endif
