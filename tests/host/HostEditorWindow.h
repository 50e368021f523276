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

    // The window's X id, and a point of the editor on the screen.
    unsigned long windowId() const;
    juce::Point<int> onScreen (juce::Point<int> editorPoint) const;

    // Hides the window and shows it again, keeping the editor, as some hosts (Ardour) do
    // when the user closes the plug-in's window and opens it again.
    void hide();
    void show();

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

// What the X display (DISPLAY) shows in an area of the screen now; the whole screen when
// the area is empty.
juce::Image grabScreen (juce::Rectangle<int> area = {});

// The process's resident memory, and the bytes its heap holds in use, after the heap
// has given back what it can.
size_t residentMemory();
size_t heapInUse();

} // namespace testing_support
