#pragma once

#include "PopupComponent.h"

// What the two example popups share: the yellow title, the blocks of example text and
// "Got it!", which closes the popup.
namespace ExamplePopupParts
{
    // Sets up and adds the title, one block per text and the button.
    void build (PopupComponent& popup, juce::Label& title, const juce::String& titleText,
                juce::TextEditor* blocks, const char* const* texts, size_t count,
                juce::TextButton& gotIt);

    // Stacks the title, the blocks (15 apart, indented by 10, of the given heights) and
    // the button (25 below the last block) from the top of the popup.
    void layout (PopupComponent& popup, juce::Label& title, juce::TextEditor* blocks,
                 const int* heights, size_t count, juce::TextButton& gotIt);

    // Gives the blocks and the button back their default look before they go.
    void release (juce::TextEditor* blocks, size_t count, juce::TextButton& gotIt);
}
