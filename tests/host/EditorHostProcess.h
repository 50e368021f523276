#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace testing_support
{

// A host program in a process of its own (one of the VST3 SDK's editor hosts) showing a
// plug-in's view in its window on the X display (DISPLAY), read back from the X server and
// worked with real X input (xdotool), as a user's DAW would be. Each kind of host starts
// its process and finds the view on the screen in its own way. The process is killed when
// this goes: the hosts are judged only while they run.
class EditorHostProcess
{
public:
    virtual ~EditorHostProcess();

    bool isRunning() const;

    // Waits until the view's picture passes the check, the host ends or the time runs out;
    // returns the last picture. Needs the view found first.
    juce::Image waitForViewPicture (const std::function<bool (const juce::Image&)>& check);

    juce::Point<int> getViewOrigin() const { return viewOrigin; }

    // Real X input at a point of the view: a click, typed text, a key by its X name.
    bool click (juce::Point<int> inView);
    bool type (const juce::String& text);
    bool key (const juce::String& keyName);

protected:
    // Gives the display's keys to the window under the pointer, before the host starts.
    EditorHostProcess();

    juce::Image grabView() const;

    std::unique_ptr<juce::ChildProcess> process;
    juce::Point<int> viewOrigin;
    juce::Point<int> viewSize;
};

} // namespace testing_support
