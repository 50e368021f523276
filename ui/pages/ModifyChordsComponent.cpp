/*
 * Turns the process-wide generating and error events into what the player sees on the owner page,
 * and lays out the modify block. A running request puts the generating popup in the one shared
 * overlay; its end takes that overlay away and shows the toast unless the last error event
 * reported an error. Error texts from the app and the empty-prompt report of the input line meet
 * in setError, which lays the block out again. The overlay and the toast are placed through the
 * owner's callables, each of which is tested before use.
 */
#include "ModifyChordsComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

#include <cmath>

namespace
{
namespace FILE_LOCAL
{
    constexpr float fontHeight = 19.0f;

    // Rounds up, so that a box made from the result is never a fraction narrower than the text:
    // 120.2 gives 121.
    int textWidthIn19 (const juce::String& text)
    {
        return (int) std::ceil (juce::Font (fontHeight).getStringWidthFloat (text));
    }
}
}

// The callback given to inputContainer touches errorLabel, a member constructed later. That is
// fine because the input line calls it only when a prompt is submitted, never while it is being
// built.
ModifyChordsComponent::ModifyChordsComponent (VornorvelAudioProcessor& processor)
    : inputContainer (processor, [this] (bool empty) { setError (empty, TRANS ("No modify prompt was provided")); }),
      overlay (processor),
      buttonHandler ([this] (juce::Button* button) { buttonClicked (button); })
{
    auto& app = processor.app;
    generatingListener.reset (app.generatingChanged.on ([this] (bool generating) { generatingChanged (generating); }));
    errorListener.reset (app.errorChanged.on ([this] (std::tuple<bool, juce::String> error)
    {
        errorChanged (std::get<0> (error), std::get<1> (error));
    }));

    addAndMakeVisible (titleLabel);
    titleLabel.setFont (juce::Font (FILE_LOCAL::fontHeight));
    titleLabel.setText (TRANS ("Modify chords:"), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    // The line is exactly as wide as its text: no insets at the sides, or the text would
    // be squeezed.
    addChildComponent (errorLabel);
    errorLabel.setFont (juce::Font (FILE_LOCAL::fontHeight));
    errorLabel.setColour (juce::Label::textColourId, juce::Colour (0xffff6262));
    errorLabel.setBorderSize ({ 1, 0, 1, 0 });
    errorLabel.setVisible (false);

    historyButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    historyButton.setTextAndMeasure (TRANS ("View history"));
    historyButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    historyButton.addListener (&buttonHandler);
    historyButton.setComponentID ("viewHistoryButton");
    addAndMakeVisible (historyButton);

    addAndMakeVisible (inputContainer);

    inspirationButton.setButtonText (TRANS ("Need inspiration?"));
    inspirationButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    inspirationButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    inspirationButton.addListener (&buttonHandler);
    inspirationButton.setComponentID ("examplePromptsButton");
    addAndMakeVisible (inspirationButton);
}

ModifyChordsComponent::~ModifyChordsComponent()
{
    // No event may reach a block that is half gone.
    generatingListener.reset();
    errorListener.reset();

    // buttonHandler is declared after the buttons and so destroyed before them; they must not keep
    // a pointer to it.
    historyButton.removeListener (&buttonHandler);
    inspirationButton.removeListener (&buttonHandler);
    historyButton.setLookAndFeel (nullptr);
    inspirationButton.setLookAndFeel (nullptr);
}

void ModifyChordsComponent::buttonClicked (juce::Button* button)
{
    if (button == &inspirationButton)
        showOverlay (Popup::chordInspiration);
    else if (button == &historyButton)
        showOverlay (Popup::viewHistory);
}

void ModifyChordsComponent::showOverlay (Popup p)
{
    overlay.showPopup (p);

    if (parentBounds)
        overlay.setBounds (parentBounds());

    // Set at every showing. The overlay is a member, so closing only detaches it and the next
    // popup reuses it.
    overlay.onClose = [this]
    {
        if (removeFromParent)
            removeFromParent (overlay);
    };

    if (addToParent)
        addToParent (overlay);
}

void ModifyChordsComponent::generatingChanged (bool generating)
{
    if (generating)
    {
        showOverlay (Popup::generating);
        return;
    }

    // All popups of this block share the overlay, so the end of a request removes whichever one it
    // holds at that moment.
    if (removeFromParent)
        removeFromParent (overlay);

    // Only errorChanged writes this flag. An error has to be announced before generating turns
    // false to keep the toast away, and a cleared error has to be announced before a later success
    // can show it.
    if (lastWasError)
        return;

    // Centred across the page, 10 below its top: on a page 1000 wide starting at 0, the toast runs
    // from 350 to 650.
    const auto r = parentBounds ? parentBounds() : juce::Rectangle<int>();
    toast.setBounds (r.getX() + (r.getWidth() - 300) / 2, r.getY() + 10, 300, 40);
    toast.onClose = [this]
    {
        if (removeFromParent)
            removeFromParent (toast);
    };

    if (addToParent)
        addToParent (toast);

    toast.setVisible (true);
    toast.startTimer (ToastWindow::showingMs);
}

void ModifyChordsComponent::errorChanged (bool show, const juce::String& message)
{
    // An empty prompt goes straight to setError and leaves the flag alone, since no request was
    // made.
    lastWasError = show;
    setError (show, show ? message : juce::String());
}

void ModifyChordsComponent::setError (bool show, const juce::String& text)
{
    errorLabel.setText (text, juce::dontSendNotification);
    errorLabel.setVisible (show);
    repaint();
    // The block's own size has not changed, so JUCE would not call this; the error line's width
    // and place depend on the new text.
    resized();
}

void ModifyChordsComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::slate, getWidth(), getHeight());
}

// With 800 x 140, iw is 760, row 20, rest 100 and m 50. The input line then takes y 37 to 80 and
// the inspiration button starts at 92. The error line is centred on 400, the middle of the block,
// and the history button ends at 780, 20 from the right edge.
void ModifyChordsComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    const auto iw = juce::jmax (width - 40, 0);
    const auto row = juce::jmin (juce::jmax (height - 20, 0), 20);
    const auto rest = juce::jmax (height - 20, 0) - row;
    const auto m = juce::jmin (rest, 50);

    titleLabel.setBounds (16, 10, iw / 2, row);

    const auto tw = FILE_LOCAL::textWidthIn19 (errorLabel.getText());
    errorLabel.setBounds (iw / 2 - tw / 2 + 20, 6, tw, 25);

    const auto bw = historyButton.textWidth + 10;
    historyButton.setBounds (iw - bw + 20, 10, bw, row);

    inputContainer.setBounds (20, row + 17, iw, juce::jmax (m - 7, 0));

    inspirationButton.setBounds (20, row + m + 22, FILE_LOCAL::textWidthIn19 (inspirationButton.getButtonText()) + 9,
                                 juce::jmin (rest - m, 30) - 13);
}
