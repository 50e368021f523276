#include "PopupComponent.h"
#include "ui/look/CustomLookAndFeel.h"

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
    editor.setFont (font);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (false);
    editor.setText (text, false);
    addAndMakeVisible (editor);
}

void PopupComponent::fitExampleText (juce::TextEditor& editor, float fontHeight, float smallestHeight)
{
    // A line is readable when its baseline lies inside the block; the last line may lose
    // the bottom of its descenders, as a one-line block does at the largest size.
    const auto available = (float) (editor.getHeight() - editor.getBorder().getTopAndBottom() - editor.getTopIndent());

    for (auto height = fontHeight;; height -= 0.5f)
    {
        const juce::Font font (height);
        editor.applyFontToAllText (font, true);

        const auto textHeight = (float) (editor.getTextHeight() - editor.getTopIndent());
        const auto lines = juce::jmax (1, juce::roundToInt (textHeight / font.getHeight()));
        const auto lastBaseline = (float) (lines - 1) * font.getHeight() + font.getAscent();

        if (lastBaseline <= available + 1.0f || height - 0.5f < smallestHeight)
            break;
    }
}
