#pragma once

#include "PopupComponent.h"

class VornorvelAudioProcessor;

// The session history popup: the prompts and replies of every generate and modify
// request.
class ViewHistoryComponent : public PopupComponent
{
public:
    explicit ViewHistoryComponent (VornorvelAudioProcessor& processor);
    ~ViewHistoryComponent() override;

private:
    VornorvelAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewHistoryComponent)
};
