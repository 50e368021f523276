#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayErrors.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

using namespace testing_support;

// X errors that the window's code raises on the framework's display stay with the window
// while it is open; every other display's errors reach the handler the host installed, as
// before; and once the window has gone, the host's handler is the current one again,
// unless a handler installed later stands on top of ours.
namespace
{
    struct ReportedError
    {
        ::Display* display;
        int code;
        int request;
    };

    // What the host's handler (a stand-in: GTK's, like Xlib's default, would end the
    // process) and a library's handler installed after the window's were given.
    std::vector<ReportedError> hostSaw, librarySaw;
    XErrorHandler belowLibrary = nullptr;

    int hostHandler (::Display* display, XErrorEvent* e)
    {
        hostSaw.push_back ({ display, e->error_code, e->request_code });
        return 0;
    }

    // Passes every error on, as libraries that install their own handler for a while do.
    // Records the errors that the test raises (those the windows' code raises on a display
    // without a window manager come by it as well).
    int libraryHandler (::Display* display, XErrorEvent* e)
    {
        if (e->error_code == BadWindow && e->request_code == X_QueryTree)
            librarySaw.push_back ({ display, e->error_code, e->request_code });

        return belowLibrary != nullptr ? belowLibrary (display, e) : 0;
    }

    XErrorHandler currentHandler()
    {
        const auto current = XSetErrorHandler (hostHandler);
        XSetErrorHandler (current);
        return current;
    }

    // Raises a BadWindow on `display`, as a focus change does on a window that another
    // program has destroyed meanwhile: the tree of a window that a second connection made
    // and destroyed. XQueryTree waits for its reply, so the error has been handled when it
    // returns.
    void raiseBadWindow (::Display* display)
    {
        auto* other = XOpenDisplay (nullptr);
        ASSERT_NE (other, nullptr);
        const auto gone = XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow (other, gone);
        XSync (other, False);
        XCloseDisplay (other);

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        EXPECT_EQ (XQueryTree (display, gone, &root, &parent, &children, &count), 0);
        XSync (display, False);
    }

    bool isBadWindowOf (const ReportedError& e, ::Display* display)
    {
        return e.display == display && e.code == BadWindow && e.request == X_QueryTree;
    }

    // The plug-in's window as a host shows it.
    struct OpenWindow
    {
        struct SignedOut
        {
            SignedOut() { useSettings (signedOut()); }
        };

        SignedOut settings;
        PluginWindow plugin;
        TestWindow window { plugin, 830, 733 };
    };

    // Runs the message loop until the window's handler has stepped down after the last
    // window, leaving `expected` current.
    bool waitForCurrentHandler (XErrorHandler expected)
    {
        return pumpUntil ([&] { return currentHandler() == expected; });
    }

    // The host's stand-in is the current handler for one test; once the test's windows
    // have gone and the window's handler has stepped down, the test program's own is
    // current again. (A host that installs its handler over the window's, not calling it,
    // takes the window's errors on itself: the stand-in comes only after the windows of
    // earlier tests in this program have gone and their handler has stepped down.)
    struct HostHandler
    {
        HostHandler()
        {
            TestWindow::settle();
            hostSaw.clear();
            librarySaw.clear();
            before = XSetErrorHandler (hostHandler);
        }

        ~HostHandler()
        {
            EXPECT_TRUE (waitForCurrentHandler (hostHandler));
            XSetErrorHandler (before);
        }

        XErrorHandler before = nullptr;
    };
}

// A window open on the test display, the host's stand-in current, and a second display.
class DisplayErrorsInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (otherDisplay, nullptr);
        open = std::make_unique<OpenWindow>();
        windowDisplay = (::Display*) frameworkDisplay();
        ASSERT_NE (windowDisplay, nullptr);
    }

    void TearDown() override
    {
        open.reset();

        if (otherDisplay != nullptr)
            XCloseDisplay (otherDisplay);
    }

    HostHandler host;
    ::Display* otherDisplay = XOpenDisplay (nullptr);
    std::unique_ptr<OpenWindow> open;
    ::Display* windowDisplay = nullptr;
};

TEST_F (DisplayErrorsInWindow, TheWindowKeepsItsDisplaysErrorsAndTheHostGetsTheOthersAndItsHandlerBack)
{
    ASSERT_NE (currentHandler(), hostHandler);

    raiseBadWindow (windowDisplay);
    EXPECT_TRUE (hostSaw.empty()) << "an error of the window's display reached the host's handler";

    raiseBadWindow (otherDisplay);
    ASSERT_EQ (hostSaw.size(), 1u) << "an error of another display never reached the host's handler";
    EXPECT_TRUE (isBadWindowOf (hostSaw[0], otherDisplay));

    // A second window, then the first one closed: the errors are still the window's.
    PluginWindow second;
    TestWindow secondWindow (second, 830, 733);
    open.reset();
    TestWindow::settle();
    raiseBadWindow (windowDisplay);
    EXPECT_EQ (hostSaw.size(), 1u);
    hostSaw.clear();
}

TEST_F (DisplayErrorsInWindow, ErrorsOfTheWindowTakenDownAreStillItsOwnThenTheHostsHandlerIsBack)
{
    // A host's wrapper deletes the editor first and takes the window off the display
    // afterwards, before the message loop runs again.
    open->plugin.editor.reset();
    raiseBadWindow (windowDisplay);
    open.reset();
    raiseBadWindow (windowDisplay);
    EXPECT_TRUE (hostSaw.empty()) << "an error of the window being taken down reached the host's handler";

    ASSERT_TRUE (waitForCurrentHandler (hostHandler));
    raiseBadWindow (windowDisplay);
    ASSERT_EQ (hostSaw.size(), 1u) << "with no window left, the display's errors are the host's again";
    EXPECT_TRUE (isBadWindowOf (hostSaw[0], windowDisplay));
    hostSaw.clear();
}

TEST_F (DisplayErrorsInWindow, AHandlerInstalledAfterTheWindowsKeepsItsPlaceAndOursPassesEverythingOn)
{
    // A library installs its handler over the window's, which it calls.
    belowLibrary = XSetErrorHandler (libraryHandler);
    const auto windowsHandler = belowLibrary;
    ASSERT_NE (windowsHandler, hostHandler);

    open.reset();
    TestWindow::settle();
    EXPECT_EQ (currentHandler(), libraryHandler) << "the window's handler took the library's place";

    // With no window left, ours passes everything on, down to the host's.
    raiseBadWindow (windowDisplay);
    raiseBadWindow (otherDisplay);
    EXPECT_EQ (librarySaw.size(), 2u);
    ASSERT_EQ (hostSaw.size(), 2u);
    EXPECT_TRUE (isBadWindowOf (hostSaw[0], windowDisplay));
    EXPECT_TRUE (isBadWindowOf (hostSaw[1], otherDisplay));

    // A window again: ours, still in the chain, is not installed a second time (it would
    // call the library's, which calls ours...), and keeps the window's errors.
    hostSaw.clear();
    librarySaw.clear();
    open = std::make_unique<OpenWindow>();
    EXPECT_EQ (currentHandler(), libraryHandler);
    raiseBadWindow (windowDisplay);
    EXPECT_EQ (librarySaw.size(), 1u);
    EXPECT_TRUE (hostSaw.empty());

    // The library goes, putting back the handler it found; ours steps down after the
    // last window.
    XSetErrorHandler (windowsHandler);
    open.reset();
    EXPECT_TRUE (waitForCurrentHandler (hostHandler));

    hostSaw.clear();
    belowLibrary = nullptr;
}
