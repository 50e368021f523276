#pragma once

#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/CreditsComponent.h"
#include "ui/widgets/FooterComponent.h"
#include "ui/widgets/OrvelDrawableButton.h"
#include "ui/popups/OverlayComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VornorvelAudioProcessor;

// The page on which the user starts a new session: a prompt describing the chords
// wanted, example prompts, and Generate, which sends the window to the main page and
// the prompt to the chord service. It offers Close (back to the main page) whenever the
// history holds an entry when the page is shown.
class PromptBuilder : public juce::Component
{
public:
    explicit PromptBuilder (VornorvelAudioProcessor& processor);
    ~PromptBuilder() override;

    // Submits the prompt (Generate and Return). An empty prompt shows the error line and
    // stays. Otherwise the window goes to the main page and the request to the service;
    // the prompt is cleared once it was sent and kept when the request was refused
    // before it left (nobody signed in, another request running). On success the newest
    // successful history entry becomes the processor's current bank, unless the page is
    // gone by then.
    void generateChords();

    // The inspiration button opens the example prompts; other buttons do nothing.
    void handleButtonClick (juce::Button* button);

    // Shows popup p over the whole page.
    void showOverlay (Popup p);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Set by the editor: goes back to the main page.
    std::function<void()> onBack;

    VornorvelAudioProcessor* processor;
    std::unique_ptr<juce::Drawable> logo;
    CreditsComponent creditsBadge;
    juce::Label versionLabel;
    juce::Label titleLabel;
    juce::Label hintLabel;
    juce::Label errorLabel;
    juce::TextEditor promptEditor;
    juce::TextButton inspirationButton;
    juce::TextButton generateButton;
    FooterComponent footer;
    OverlayComponent overlay;
    OrvelDrawableButton closeButton;

protected:
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void focusOfChildComponentChanged (FocusChangeType) override;

private:
    // Adds the close button when the history holds an entry, removes it otherwise.
    void updateCloseButton();

    ButtonHandler inspirationHandler;
    ButtonHandler generateHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PromptBuilder)
};
