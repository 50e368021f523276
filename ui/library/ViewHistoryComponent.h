#pragma once

#include "CustomViewportContainer.h"
#include "HistoryRowComponent.h"
#include "ui/popups/PopupComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class VornorvelAudioProcessor;

// The session history popup: every result of the generate and modify requests, oldest
// first, as a prompt row (the bank's name) and a reply row (the service's reply). A
// click on either row of a successful entry makes its bank the processor's current bank
// and closes the popup; rows of failed entries do nothing. It shows the history as it
// was when the popup was built. Message thread.
class ViewHistoryComponent : public PopupComponent
{
public:
    explicit ViewHistoryComponent (VornorvelAudioProcessor& processor);
    ~ViewHistoryComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    VornorvelAudioProcessor& processor;
    juce::Label title;
    orvel::CustomViewportContainer listContainer;
    juce::Component listContent;
    std::vector<std::unique_ptr<HistoryRowComponent>> rows;
    juce::TextButton closeButton;

private:
    void rowClicked (int32_t statusCode, uint64_t index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewHistoryComponent)
};
