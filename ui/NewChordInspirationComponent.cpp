/*
 * Shows sample prompts for asking for new chords in a popup panel, under a translated title and
 * above a button that dismisses it. The constructor builds the children once, and resized() can
 * lay them out again at any size. The prompts and their heights are matched purely by position in
 * two tables.
 */
#include "NewChordInspirationComponent.h"
#include "CustomLookAndFeel.h"
#include "PanelLook.h"
#include "PopupRows.h"

namespace
{
    const char* const exampleTexts[] = {
        "\"Give me some jazz chords inspired by Corvin Hale\"",
        "\"Please provide a few common chord progressions used in pop music.\"",
        "\"Can you suggest some chords for a mellow R&B song?\"",
        "\"I'm looking for interesting chords used in electronic music.\"",
        "\"Please give me some chords often used in folk music.\"",
        "\"Give me some complex jazz chords inspired by the styles of artists like Walter Pryce and Ambrose Vell. Please include chords with extended harmony, such as 9ths, 11ths, and 13ths.\"",
        "\"I want some interesting chord progressions used in Neo-Soul music, inspired by artists like Nadira Okon and Desmond Vey. Include chords with more than 4 notes with appropriate octave placements\"",
        "\"Give me some chords and progressions commonly used in \nBossa Nova inspired by composers like Rafael Duarte Lins and Tiago Moreno\"",
        "\"I want to explore chords used in Ambient music, inspired by artists like Tobin Marsh and Emmet Lowry. Give me some open-voiced chords and progressions that create a sense of space and atmosphere. \"",
    };

    // One height for each prompt, in the same order: five short ones of 20, then four long ones of
    // 60, 340 in all before spacing. A prompt that grows needs its height here checked too.
    constexpr int exampleHeights[] = { 20, 20, 20, 20, 20, 60, 60, 60, 60 };
}

NewChordInspirationComponent::NewChordInspirationComponent()
{
    title.setText (TRANS ("Example chord prompts"), juce::dontSendNotification);
    title.setFont (juce::Font (20.0f));
    title.setColour (juce::Label::textColourId, juce::Colour (0xfff9cc04));
    addAndMakeVisible (title);

    for (size_t i = 0; i < examples.size(); ++i)
        addExampleText (examples[i], juce::CharPointer_UTF8 (exampleTexts[i]), juce::Font (19.0f));

    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    // Without a parent the button reports the default look, so nothing is set when that is already
    // the custom one.
    if (&gotItButton.getLookAndFeel() != customLookAndFeel)
        gotItButton.setLookAndFeel (customLookAndFeel);

    gotItButton.setButtonText (TRANS ("Got it!"));
    gotItButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    gotItButton.setComponentID ("dismissButton");
    gotItButton.onClick = [this]
    {
        // Checked at click time, so the owner may set or replace onClose after construction.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (gotItButton);
}

NewChordInspirationComponent::~NewChordInspirationComponent()
{
    // The look is shared and not owned here; clearing it leaves no child pointing at it during
    // destruction.
    gotItButton.setLookAndFeel (nullptr);

    for (auto& example : examples)
        example.setLookAndFeel (nullptr);
}

void NewChordInspirationComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void NewChordInspirationComponent::resized()
{
    PopupRows rows (getWidth(), getHeight(), 30);
    title.setBounds (rows.title());

    for (size_t i = 0; i < examples.size(); ++i)
    {
        examples[i].setBounds (rows.row (15, exampleHeights[i], 10));
        // The bounds must be set before the text is fitted to them. The 19.0f repeats the
        // constructor's font size, so change both together.
        fitExampleText (examples[i], 19.0f, 14.0f);
    }

    // Placed last, because the rows follow the order of the calls.
    gotItButton.setBounds (rows.row (25, 38));
}
