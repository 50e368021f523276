#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace testing_support
{

// A hosted plug-in's editor as a DAW shows it: the editor the host gets from the
// instance (createEditorIfNeeded; for a VST3 plug-in, JUCE's window around the plug-in's
// own view), in a top-level window of its own on the display. The window is closed, and
// the editor with it, when this goes.
class HostEditorWindow
{
public:
    HostEditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> position = {});
    ~HostEditorWindow();

    bool hasEditor() const { return editor != nullptr; }
    juce::AudioProcessorEditor& getEditor() { return *editor; }

    // What the display shows of the window now, read back from the X server.
    juce::Image screenshot() const;

    // Runs the message loop until the window's screenshot passes the check (what the
    // plug-in draws arrives through the host's run loop) and, unless told otherwise,
    // the next one shows the same, so that the picture is complete. Returns that
    // screenshot, or an invalid image when it never came.
    juce::Image waitForPicture (const std::function<bool (const juce::Image&)>& check, bool untilStill = true);

private:
    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    Window window;
};

// The process's resident memory, and the bytes its heap holds in use, after the heap
// has given back what it can.
size_t residentMemory();
size_t heapInUse();

} // namespace testing_support
