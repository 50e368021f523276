#include "EditorHostProcess.h"
#include "HostEditorWindow.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayErrors.h"

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xlib.h>

namespace testing_support
{

namespace
{
    constexpr int xdotoolTimeoutMs = 60000;     // only catches a hang

    bool runXdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        juce::ChildProcess process;
        return process.start (command, 0) && process.waitForProcessToFinish (xdotoolTimeoutMs) && process.getExitCode() == 0;
    }
}

EditorHostProcess::EditorHostProcess()
{
    // The keys go to the window under the pointer, as on a display with no window
    // manager: a window closed before (the Linux build's, to compare with) may have left
    // the display's focus on nothing, and every key would be lost.
    if (auto* display = lookingDisplay())
    {
        XSetInputFocus (display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync (display, False);
    }
}

EditorHostProcess::~EditorHostProcess()
{
    if (process != nullptr && process->isRunning())
        process->kill();
}

bool EditorHostProcess::isRunning() const
{
    return process != nullptr && process->isRunning();
}

juce::Image EditorHostProcess::grabView() const
{
    return grabScreen ({ viewOrigin.x, viewOrigin.y, viewSize.x, viewSize.y });
}

juce::Image EditorHostProcess::waitForViewPicture (const std::function<bool (const juce::Image&)>& check)
{
    juce::Image last;

    pumpUntil ([&]
    {
        last = grabView();
        return (last.isValid() && check (last)) || ! isRunning();
    });

    return last;
}

bool EditorHostProcess::click (juce::Point<int> inView)
{
    const auto p = viewOrigin + inView;
    return runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y), "click", "1" });
}

bool EditorHostProcess::type (const juce::String& text)
{
    return runXdotool ({ "type", "--delay", "40", text });
}

bool EditorHostProcess::key (const juce::String& keyName)
{
    return runXdotool ({ "key", keyName });
}

} // namespace testing_support
