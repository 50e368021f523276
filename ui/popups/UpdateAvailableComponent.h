#pragma once

#include "PopupComponent.h"

// The notice of a newer version: this version, an arrow and the version the service
// reported when the popup was built, and a button to the desktop download page.
class UpdateAvailableComponent : public PopupComponent
{
public:
    static constexpr int popupWidth = 460;
    static constexpr int popupHeight = 220;

    UpdateAvailableComponent();
    ~UpdateAvailableComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title;
    juce::Label versionLabel;
    juce::Label noteLabel;
    juce::TextButton downloadButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateAvailableComponent)
};
