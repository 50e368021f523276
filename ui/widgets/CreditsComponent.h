#pragma once

#include "OrvelLabel.h"
#include "core/events/OrvelChangeEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The text of the credit badge: the balance, or "Unlimited" above 100000, then a blank
// and the word for credits.
juce::String formatCredits (int credits);

// The credit balance badge: the balance in yellow inside a yellow rounded outline. It
// shows OrvelApp's balance when built and follows every change of it. Its parent gives
// it getNeededWidth() and lays it out again when a new balance needs more room.
class CreditsComponent : public juce::Component
{
public:
    CreditsComponent();
    ~CreditsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The badge width that shows the balance with its margins: the text width + 17.
    int getNeededWidth() const;

    OrvelLabel creditsLabel;
    std::unique_ptr<OrvelChangeListener> creditsListener;
    int labelWidth = 0;

private:
    void showBalance (int credits);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditsComponent)
};
