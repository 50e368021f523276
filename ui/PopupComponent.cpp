/*
 * Keeps a popup's close callback and turns text editors into read-only example text shown inside
 * the popup.
 */
#include "PopupComponent.h"
#include "CustomLookAndFeel.h"

void PopupComponent::setOnClose (std::function<void()> callback)
{
    onClose = std::move (callback);
}

void PopupComponent::addExampleText (juce::TextEditor& editor, const juce::String& text, const juce::Font& font)
{
    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    if (&editor.getLookAndFeel() != customLookAndFeel)
        editor.setLookAndFeel (customLookAndFeel);

    editor.setMultiLine (true, true);
    // The font applies to text inserted afterwards, so it must be set before setText.
    editor.setFont (font);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (false);
    // Passing false sends the editor's listeners no change message.
    editor.setText (text, false);
    addAndMakeVisible (editor);
}
