/*
 * Fills a popup panel with a title, a column of example requests for changing chords, and a button
 * that dismisses it. The constructor creates the children and ties the button to onClose;
 * resized() then places them in the same order. Texts and heights sit in two parallel tables, read
 * by one loop in each of these methods.
 */
#include "ChordInspirationComponent.h"
#include "CustomLookAndFeel.h"
#include "PanelLook.h"
#include "PopupRows.h"

namespace
{
    const char* const exampleTexts[] = {
        "- \"Make these chords more complex/simple\"",
        "- \"Give me different chord voicings\"",
        "- Ask for specific chord progressions or a variety of chord \nprogressions found in the requested style",
        "- Request specific chord voicings/inversions. Example: \n\"...include drop-2 voicings, open voicings, or chords in their first, second, or third inversions.\"",
        "- Request chords with specific extensions, alterations, or intervals,\nsuch as chords with 9ths, 11ths, 13ths, or altered 5ths. Example: \n\"...include chords with 9th, 11th, and 13th extensions, and altered 5ths where appropriate.\"",
        "- Request chords that incorporate modal interchange, borrowed \nchords, or secondary dominants. Example: \"...include chords borrowed from parallel or relative keys, and secondary dominants to create more tension and resolution.\"",
        "- Request chords with a specific rhythmic or harmonic pattern. Example: \"...include chords with syncopated rhythms, or chords following a specific harmonic pattern like a descending bass line.\"",
        "- Request chords with specific voice leading techniques. Example: \n\"...include smooth voice leading or common tone connections between chords to create a cohesive progression.\"",
    };

    // Entry i is the height of text i: the third text gets 40, the sixth 55. Both tables are
    // indexed up to examples.size(), so adding an example means changing both tables and that size
    // together.
    constexpr int exampleHeights[] = { 20, 20, 40, 60, 60, 55, 60, 60 };
}

ChordInspirationComponent::ChordInspirationComponent()
{
    title.setText ("Chord modification examples", juce::dontSendNotification);
    title.setFont (juce::Font (20.0f));
    title.setColour (juce::Label::textColourId, juce::Colour (0xfff9cc04));
    addAndMakeVisible (title);

    for (size_t i = 0; i < examples.size(); ++i)
        addExampleText (examples[i], juce::CharPointer_UTF8 (exampleTexts[i]), juce::Font (19.0f));

    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    // The button has no parent yet, so this compares against the default look and sets ours only
    // if it differs.
    if (&gotItButton.getLookAndFeel() != customLookAndFeel)
        gotItButton.setLookAndFeel (customLookAndFeel);

    gotItButton.setButtonText (TRANS ("Got it!"));
    gotItButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    gotItButton.setComponentID ("dismissButton");
    gotItButton.onClick = [this]
    {
        // Calling an empty std::function would throw, so a click without an owner's handler does
        // nothing.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (gotItButton);
}

ChordInspirationComponent::~ChordInspirationComponent()
{
    // Detaches the shared look before the children are destroyed, so that none still refers to it.
    gotItButton.setLookAndFeel (nullptr);

    for (auto& example : examples)
        example.setLookAndFeel (nullptr);
}

void ChordInspirationComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void ChordInspirationComponent::resized()
{
    PopupRows rows (getWidth(), getHeight(), 30);
    title.setBounds (rows.title());

    for (size_t i = 0; i < examples.size(); ++i)
    {
        // row() gets no index, so the order of calls decides the placement. Bounds come first,
        // then the fitting, which starts from the constructor's font size of 19.
        examples[i].setBounds (rows.row (15, exampleHeights[i], 10));
        fitExampleText (examples[i], 19.0f, 14.0f);
    }

    gotItButton.setBounds (rows.row (25, 38));
}
