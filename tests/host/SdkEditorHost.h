#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace testing_support
{

// A window manager (openbox) on the display (DISPLAY) while this lives, as every desktop
// has: the SDK's editor host needs one (without it, the framework asks the X server for
// atoms nobody has made yet and the host's X error handler ends the process).
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();

    // Whether it runs and has announced itself on the display.
    bool isRunning() const { return running; }

private:
    std::unique_ptr<juce::ChildProcess> process;
    bool running = false;
};

// The VST3 SDK's editor host for Linux, a host with no JUCE inside, as most DAWs are: a
// process of its own that loads a bundle and shows the plug-in's view in its window on
// the display, serving the view the host's run loop. It inherits this process's
// environment (home folder, the fake service's addresses). It crashes in its own code as
// it ends, so it is killed when this goes.
class SdkEditorHost
{
public:
    SdkEditorHost (const juce::File& editorHost, const juce::File& bundle);
    ~SdkEditorHost();

    bool isRunning() const;

    // Waits until a window of the given size shows on the screen (the plug-in's view),
    // and gives its area on the screen; an empty one when it never showed.
    juce::Rectangle<int> waitForView (juce::Point<int> size);

    // Waits until the view's picture, read back from the X server, passes the check and
    // the next one shows the same. Returns that picture, or an invalid image.
    juce::Image waitForPicture (const std::function<bool (const juce::Image&)>& check);

    juce::Point<int> onScreen (juce::Point<int> viewPoint) const { return view.getPosition() + viewPoint; }

private:
    std::unique_ptr<juce::ChildProcess> process;
    juce::Rectangle<int> view;
};

} // namespace testing_support
