#pragma once

#include "PopupComponent.h"
#include "ui/widgets/WebPageLink.h"

// Shown when the service refuses a request for want of credits or of a verified
// account: where to buy credits and two ways to earn them.
class NeedMoreCreditsComponent : public PopupComponent
{
public:
    static constexpr int popupWidth = 475;
    static constexpr int popupHeight = 385;

    NeedMoreCreditsComponent();
    ~NeedMoreCreditsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title;
    juce::Label buyLabel;
    juce::Label freeLabel;
    WebPageLink surveyLink;
    WebPageLink referralLink;
    juce::TextButton closeButton;
    juce::TextButton buyButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeedMoreCreditsComponent)
};
