// The plug-in's window in the VST3 SDK's editor host for Linux: a host with no JUCE inside
// that leaves the display's errors to Xlib's default handler, which ends the process. On a
// display without a window manager the framework's window code makes requests that fail
// (a window property set with an atom that no window manager has made) as the window
// opens; the plug-in keeps the errors of its own display connection from the host, which
// stays up with the window open and working.

#include "EditorHostProcess.h"
#include "PageChecks.h"
#include "support/PicturesFolder.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayErrors.h"

#include <gtest/gtest.h>

#include <optional>

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace testing_support;

namespace
{
    // Whether a window manager has announced itself on the display (DISPLAY).
    bool windowManagerRuns()
    {
        auto* display = lookingDisplay();

        if (display == nullptr)
            return false;

        const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
        bool found = false;

        if (check != None)
        {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &left, &data) == Success
                    && items == 1;

            if (data != nullptr)
                XFree (data);
        }

        return found;
    }

    // The innermost window shown on the screen with the given size, searched from
    // `window` down: the plug-in's own, inside the host's windows of the same size. Its
    // place on the screen, or nothing.
    std::optional<juce::Point<int>> shownWindowOfSize (Display* display, ::Window window, juce::Point<int> size)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return {};

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        std::optional<juce::Point<int>> found;

        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && ! found; ++i)
                found = shownWindowOfSize (display, children[i], size);

            if (children != nullptr)
                XFree (children);
        }

        if (! found && attributes.width == size.x && attributes.height == size.y)
        {
            int x = 0, y = 0;
            ::Window child = 0;
            XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
            found = juce::Point<int> { x, y };
        }

        return found;
    }

    // The VST3 SDK's editor host for Linux on a bundle, its output kept in a file: Xlib's
    // report of the error that ended it, say.
    class LinuxEditorHost : public EditorHostProcess
    {
    public:
        LinuxEditorHost (const juce::File& editorHost, const juce::File& bundle, const juce::File& outputFile)
            : output (outputFile)
        {
            // The shell hands its process over to the host, whose output goes to the file.
            process = std::make_unique<juce::ChildProcess>();

            if (! process->start ({ "/bin/sh", "-c", "exec \"$0\" \"$1\" >\"$2\" 2>&1", editorHost.getFullPathName(),
                                    bundle.getFullPathName(), output.getFullPathName() }, 0))
                process.reset();
        }

        // Waits until a window of the given size shows (the plug-in's view) or the host
        // ends: whether it showed. Its place on the screen is then getViewOrigin().
        bool waitForView (juce::Point<int> size)
        {
            viewSize = size;
            std::optional<juce::Point<int>> found;

            pumpUntil ([&]
            {
                if (auto* display = lookingDisplay())
                    found = shownWindowOfSize (display, DefaultRootWindow (display), size);

                return found.has_value() || ! isRunning();
            });

            viewOrigin = found.value_or (juce::Point<int>());
            return found.has_value();
        }

        juce::String getOutput() const { return output.loadFileAsString(); }

        // Why the host is not running, for a failure's message.
        juce::String whyItEnded() const
        {
            const auto printed = getOutput().trim();

            if (printed.contains ("X Error"))
                return "the editor host ended: an X error reached the host's error handler, Xlib's default, which ends "
                       "the process (on a display without a window manager the framework's window code makes requests "
                       "that fail; the plug-in has to keep the errors of its own display connection from the host). "
                       "The host printed:\n" + printed;

            return "the editor host ended; it printed:\n" + (printed.isEmpty() ? juce::String ("(nothing)") : printed);
        }

    private:
        juce::File output;
    };
}

// The shipped bundle, nobody signed in, on a display of its own that no window manager
// runs (support/own-display.sh): the host stays up as the window opens, the sign-in form
// shows, a click into its e-mail field and real X keys type there (the plug-in reads its
// display connection after the error), and the host reports no X error.
TEST (LinuxEditorHost, OnADisplayWithoutWindowManagerTheHostStaysUpAndTheSignInFormTakesTypedText)
{
    const juce::File editorHost (juce::SystemStats::getEnvironmentVariable ("VORNORVEL_LINUX_EDITOR_HOST", {}));

    if (! editorHost.existsAsFile())
        GTEST_SKIP() << "the VST3 SDK's editor host for Linux is not here (VORNORVEL_LINUX_EDITOR_HOST: \""
                     << editorHost.getFullPathName() << "\")";

    ASSERT_FALSE (windowManagerRuns()) << "a window manager runs on the display: run this on a display of its own "
                                          "(support/own-display.sh), as CTest does";

    writeSettingsFile (currentHome(), "{\"lang\": \"en\"}");
    LinuxEditorHost host (editorHost, juce::File (VORNORVEL_VST3_BUNDLE), currentHome().getChildFile ("editorhost.log"));
    ASSERT_TRUE (host.isRunning()) << "the editor host did not start: " << editorHost.getFullPathName();

    ASSERT_TRUE (host.waitForView ({ 830, 733 })) << (host.isRunning() ? "the plug-in's window never showed" : host.whyItEnded());
    const auto form = host.waitForViewPicture (showsLogin);
    ASSERT_TRUE (host.isRunning()) << host.whyItEnded();
    ASSERT_TRUE (showsLogin (form)) << "the sign-in form never showed";
    ASSERT_EQ (textPixels (form, emailField), 0) << "the e-mail field is not empty before typing";

    ASSERT_TRUE (host.click (emailField.getCentre()));
    ASSERT_TRUE (host.type ("ann.typed@example.org"));
    const auto typed = host.waitForViewPicture ([] (const juce::Image& picture) { return textPixels (picture, emailField) > 150; });
    EXPECT_TRUE (writePng (typed, picturesFolder ("en").getChildFile ("sdk-editorhost-typed-sign-in.png")));
    ASSERT_TRUE (host.isRunning()) << host.whyItEnded();
    ASSERT_GT (textPixels (typed, emailField), 150) << "the typed address does not show";
    EXPECT_FALSE (host.getOutput().contains ("X Error")) << host.getOutput();
}
