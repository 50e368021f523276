/*
 * Builds, stacks and tears down the controls of a popup that shows a list of example texts. The
 * caller owns the controls and passes them in with one shared count: build runs from its
 * constructor, layout on each resize, and release from its destructor while the members still
 * exist.
 */
#include "ExamplePopupParts.h"
#include "ui/look/CustomLookAndFeel.h"
#include "PopupRows.h"

namespace ExamplePopupParts
{
    void build (PopupComponent& popup, juce::Label& title, const juce::String& titleText,
                juce::TextEditor* blocks, const char* const* texts, size_t count,
                juce::TextButton& gotIt)
    {
        title.setText (titleText, juce::dontSendNotification);
        title.setFont (juce::Font (20.0f));
        title.setColour (juce::Label::textColourId, juce::Colour (0xfff9cc04));
        popup.addAndMakeVisible (title);

        // CharPointer_UTF8 has the bytes read as UTF-8; juce::String's plain char constructor
        // expects ASCII.
        for (size_t i = 0; i < count; ++i)
            popup.addExampleText (blocks[i], juce::CharPointer_UTF8 (texts[i]), juce::Font (19.0f));

        auto* customLookAndFeel = CustomLookAndFeel::getInstance();

        if (&gotIt.getLookAndFeel() != customLookAndFeel)
            gotIt.setLookAndFeel (customLookAndFeel);

        gotIt.setButtonText (TRANS ("Got it!"));
        gotIt.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        gotIt.setComponentID ("dismissButton");
        // onClose is looked up at the click because the overlay sets it only after the popup is
        // constructed; calling an empty std::function would throw.
        gotIt.onClick = [&popup]
        {
            if (popup.onClose)
                popup.onClose();
        };
        popup.addAndMakeVisible (gotIt);
    }

    void layout (PopupComponent& popup, juce::Label& title, juce::TextEditor* blocks,
                 const int* heights, size_t count, juce::TextButton& gotIt)
    {
        PopupRows rows (popup.getWidth(), popup.getHeight(), 30);
        title.setBounds (rows.title());

        for (size_t i = 0; i < count; ++i)
        {
            blocks[i].setBounds (rows.row (15, heights[i], 10));
            // Follows setBounds so that the block already has its new size; 19.0f repeats the font
            // size given in build.
            PopupComponent::fitExampleText (blocks[i], 19.0f, 14.0f);
        }

        gotIt.setBounds (rows.row (25, 38));
    }

    void release (juce::TextEditor* blocks, size_t count, juce::TextButton& gotIt)
    {
        // JUCE expects no component to refer to a look that is being deleted.
        gotIt.setLookAndFeel (nullptr);

        for (size_t i = 0; i < count; ++i)
            blocks[i].setLookAndFeel (nullptr);
    }
}
