#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The short yellow notice "Chords generated!" at the top of the main page. It closes
// itself when its timer fires, or through its close button.
//
// The owner starts its timer with showingMs at each showing (a new start restarts it).
class ToastWindow : public juce::Component,
                    public juce::Timer
{
public:
    // How long a showing lasts unless it is closed first.
    static constexpr int showingMs = 3500;

    ToastWindow();
    ~ToastWindow() override;

    // Stops the timer, tells the owner, and takes the notice off its parent.
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;

    // Closes the notice.
    void timerCallback() override;

    std::function<void()> onClose;
    juce::DrawableButton closeToastButton;
    juce::Label messageLabel;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToastWindow)
};
