#pragma once

#include "ui/widgets/ButtonHandler.h"
#include "ModifyInputContainer.h"
#include "ui/widgets/OrvelTextButton.h"
#include "ui/popups/OverlayComponent.h"
#include "ui/popups/ToastWindow.h"
#include "core/events/OrvelChangeEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VornorvelAudioProcessor;

// The modify block at the bottom of the main page: the prompt line for a further
// request on the current bank, its error line, and the buttons to the modify examples
// and the session history. It also gives the feedback of every generate and modify
// request of the process: the generating notice over the whole page while one runs,
// "Chords generated!" at the top of the page when one ends without an error, and every
// error text in its error line.
//
// The overlay and the notice are shown on the owner page, through the three callables
// the owner sets right after construction.
class ModifyChordsComponent : public juce::Component
{
public:
    explicit ModifyChordsComponent (VornorvelAudioProcessor& processor);
    ~ModifyChordsComponent() override;

    // Shows or hides the error line with the text, and lays the block out again.
    void setError (bool show, const juce::String& text);

    // Shows popup p on the owner page.
    void showOverlay (Popup p);

    void paint (juce::Graphics&) override;
    void resized() override;

    // The owner page's area for the overlay and the notice.
    std::function<juce::Rectangle<int>()> parentBounds;
    // Makes a component visible and adds it on top of the owner page.
    std::function<void (juce::Component&)> addToParent;
    // Removes a component from the owner page; nothing when it is not there.
    std::function<void (juce::Component&)> removeFromParent;

    juce::Label titleLabel;
    OrvelTextButton historyButton;
    juce::TextButton inspirationButton;
    ModifyInputContainer inputContainer;
    juce::Label errorLabel;
    OverlayComponent overlay;
    ToastWindow toast;

private:
    void generatingChanged (bool generating);
    void errorChanged (bool show, const juce::String& message);
    void buttonClicked (juce::Button* button);

    std::unique_ptr<OrvelChangeListener> generatingListener;
    std::unique_ptr<OrvelChangeListener> errorListener;
    bool lastWasError = false;
    ButtonHandler buttonHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifyChordsComponent)
};
