#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The one look-and-feel of the whole window. Every own component that draws buttons,
// editors, knobs, groups, menus or scrollbars is given getInstance().
//
// A component chooses its look by its component ID and a few properties, not by
// subclassing:
//   IDs of icon buttons:   "settingsButton", "favoriteButton", "chordLibraryButton",
//                          "closeButton", "closeButtonToast", "backButton",
//                          "generatedChordsButton"
//   IDs of text buttons:   "loginButton", "startSession", "yesButton", "dismissButton",
//                          "resetButton", "viewHistoryButton", "examplePromptsButton"
//   IDs of text editors:   "userPrompt", "emailEditor", "passwordEditor"
//   properties:            "active" (bool), "button-kind" ("text"), "icon-name"
//                          ("refresh"), "groupType" ("filledGroup")
// Anything else gets the default look of its kind of widget. Nothing reacts to the
// mouse being over or pressing a button, editor, knob or group.
//
// It also installs the embedded typeface as the default sans-serif typeface of the
// process, so every font made from a height alone renders in it.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The single instance, built on the first call and destroyed at process exit.
    // Message thread.
    static CustomLookAndFeel* getInstance();

    // Gives a text button this look, its text, the pointing hand and, when one is given,
    // the component ID that chooses how it is drawn. Its owner sets the button's look
    // back to nullptr before the button goes.
    static void setUpButton (juce::Button& button, const juce::String& text, const juce::String& componentId = {});

    ~CustomLookAndFeel() override;

    //==== scrollbars =====================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    //==== buttons ========================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool highlighted, bool down) override;

    //==== text editors ===================================================================
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    //==== popup menus ====================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    //==== knobs ==========================================================================
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    //==== labels =========================================================================
    void drawLabel (juce::Graphics&, juce::Label&) override;

    //==== groups =========================================================================
    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;

    //==== the palette ====================================================================
    const juce::Colour backgroundColour;   // fill of "filledGroup" groups
    const juce::Colour panelColour;        // login editors, popup-menu background
    const juce::Colour greyColour;         // underlined buttons, filledBlack outline, knob ring
    const juce::Colour accentColour;       // the yellow accent
    const juce::Colour blueColour;         // filledBlue fill, filledBlack text

private:
    CustomLookAndFeel();

    // Makes the embedded typeface the default sans-serif typeface of the framework's
    // default look-and-feel, unless it already is. The framework makes a new default
    // look-and-feel whenever it starts again in the same process (a host that closed
    // every plug-in instance and opens a new one), so this runs at every getInstance.
    void installTypeface();

    // The icons, parsed once; an icon whose data cannot be read stays empty.
    std::unique_ptr<juce::Drawable> settingsIcon;
    std::unique_ptr<juce::Drawable> starIcon;
    std::unique_ptr<juce::Drawable> starActiveIcon;
    std::unique_ptr<juce::Drawable> libraryIcon;
    std::unique_ptr<juce::Drawable> closeIcon;
    std::unique_ptr<juce::Drawable> toastCloseIcon;
    std::unique_ptr<juce::Drawable> notesActiveIcon;
    std::unique_ptr<juce::Drawable> notesIcon;
    std::unique_ptr<juce::Drawable> backIcon;
    std::unique_ptr<juce::Drawable> refreshIcon;

    juce::WeakReference<juce::LookAndFeel> typefaceInstalledOn;

    JUCE_DECLARE_NON_COPYABLE (CustomLookAndFeel)
};
