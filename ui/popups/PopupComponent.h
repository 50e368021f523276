#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The overlay's pages. 0 means no popup; 2 and 5 are not used.
enum class Popup : int
{
    chordLibrary        = 1,
    chordInspiration    = 3,
    newChordInspiration = 4,
    generating          = 6,
    viewHistory         = 7,
    updateAvailable     = 8,
    needMoreCredits     = 9
};

// The base of every popup panel. Its dismissing controls call onClose, which the
// overlay sets to take itself off the page.
class PopupComponent : public juce::Component
{
public:
    PopupComponent() = default;

    void setOnClose (std::function<void()> callback);

    // Prepares a read-only, word-wrapped block of text without caret or scroll bars in
    // the plain editor look, and adds it to this popup.
    void addExampleText (juce::TextEditor& editor, const juce::String& text, const juce::Font& font);

    // Sets a block placed by addExampleText in the largest font, from `fontHeight` down
    // to `smallestHeight` in half pixels, in which every line of its text shows, so that
    // no example loses its last lines. Call it once the block has its bounds.
    static void fitExampleText (juce::TextEditor& editor, float fontHeight, float smallestHeight);

    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE (PopupComponent)
};
