#pragma once

#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/OrvelTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VornorvelAudioProcessor;

// The modify area's prompt line: a one-line editor and its Submit button, which send
// the prompt as a modification of the processor's current bank.
class ModifyInputContainer : public juce::Component
{
public:
    // onEmptyPrompt is told at every submission whether the prompt was empty.
    ModifyInputContainer (VornorvelAudioProcessor& processor, std::function<void (bool)> onEmptyPrompt);
    ~ModifyInputContainer() override;

    // Submits the prompt (Submit and Return). An empty prompt is only reported. Otherwise
    // the request goes to the service; the prompt is cleared once it was sent and kept
    // when the request was refused before it left (nobody signed in, no bank to modify,
    // another request running). On success the newest successful history entry becomes
    // the processor's current bank, unless this line is gone by then.
    void modifyChords();

    void paint (juce::Graphics&) override;
    void resized() override;

    VornorvelAudioProcessor& processor;
    juce::TextEditor promptEditor;
    OrvelTextButton submitButton;
    std::function<void (bool)> onEmptyPrompt;

private:
    ButtonHandler submitHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifyInputContainer)
};
