#include "ModifyInputContainer.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

ModifyInputContainer::ModifyInputContainer (VornorvelAudioProcessor& p, std::function<void (bool)> emptyPromptCallback)
    : processor (p),
      onEmptyPrompt (std::move (emptyPromptCallback)),
      submitHandler ([this] (juce::Button*) { modifyChords(); })
{
    promptEditor.setMultiLine (false);
    promptEditor.setLookAndFeel (CustomLookAndFeel::getInstance());
    promptEditor.setFont (juce::Font (19.0f));
    promptEditor.setTextToShowWhenEmpty (TRANS ("E.g. \"Make these chords more complex\", \"Change the voicings\", \"Change the key to Cm\""),
                                         juce::Colour (0xff808080));
    promptEditor.onReturnKey = [this] { modifyChords(); };
    addAndMakeVisible (promptEditor);

    submitButton.setTextAndMeasure (TRANS ("Submit"));
    submitButton.setComponentID ("modifyButton");
    submitButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    submitButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    submitButton.addListener (&submitHandler);
    addAndMakeVisible (submitButton);
}

ModifyInputContainer::~ModifyInputContainer()
{
    submitButton.removeListener (&submitHandler);
    submitButton.setLookAndFeel (nullptr);
    promptEditor.setLookAndFeel (nullptr);
}

void ModifyInputContainer::modifyChords()
{
    const auto text = promptEditor.getText();

    if (text.isEmpty())
    {
        if (onEmptyPrompt)
            onEmptyPrompt (true);

        return;
    }

    if (onEmptyPrompt)
        onEmptyPrompt (false);

    // The reply may come after the window was closed: then there is no line and no page
    // to select the bank for (the result is in the history all the same).
    const juce::Component::SafePointer<ModifyInputContainer> line (this);

    const auto sent = processor.app.modifyChords (text, processor.getCurrentBank(), [line] (bool ok)
    {
        if (ok && line != nullptr)
            line->processor.selectLatestHistoryBank();
    });

    if (sent && line != nullptr)
        promptEditor.setText ({}, true);
}

void ModifyInputContainer::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::grey, getWidth(), getHeight());
}

void ModifyInputContainer::resized()
{
    const auto width = getWidth();
    const auto height = juce::jmax (getHeight(), 0);
    const auto sw = submitButton.textWidth;

    submitButton.setBounds (width - sw - 42, (height - 22) / 2 - 3, sw + 35, 30);

    // The editor ends 8 before Submit, so nothing typed or shown in it runs under the
    // button, where the line's own proportions would have them overlap.
    const auto editorWidth = juce::jmin (juce::jmax (width - 20, 0), (int) (0.88 * width), submitButton.getX() - 8 - 10);
    promptEditor.setBounds (10, (height - 22) / 2 - 1, juce::jmax (editorWidth, 0), 22);
}
