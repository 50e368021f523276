#pragma once

#include "ui/widgets/WebPageLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The sign-in page: a fixed 525 x 671 black panel, centred on the area its owner gives
// it, with the e-mail and password fields, the Login button, links to the maker's site
// and the error line of a failed sign-in. The owner attaches the sign-in to the Return
// keys of both fields and to the Login button.
class OnlineUnlockForm : public juce::Component
{
public:
    static constexpr int panelWidth = 525;
    static constexpr int panelHeight = 671;

    OnlineUnlockForm();
    ~OnlineUnlockForm() override;

    // Shows a non-empty text in the error line; an empty one hides the line.
    void setErrorText (const juce::String& text);

    void paint (juce::Graphics&) override;

    // Takes the size given as the area to centre on: the form becomes the 525 x 671
    // panel centred on it, then lays out its children.
    void resized() override;

    std::unique_ptr<juce::Drawable> logo;
    juce::Image waveImage;
    juce::ImageComponent waveImageView;
    juce::Label versionLabel;
    juce::Label poweredByLabel;
    WebPageLink makerLink;
    juce::Label greetingLabel;
    juce::Label taglineLabel;
    juce::Label emailCaption;
    juce::Label passwordCaption;
    juce::TextEditor emailEditor;
    juce::TextEditor passwordEditor;
    juce::Label errorLabel;
    WebPageLink forgotPasswordLink;
    juce::TextButton loginButton { "Login" };
    WebPageLink createAccountLink;

private:
    static constexpr float taglineFontHeight = 26.0f;

    void layOutChildren();
    void fitTaglineFont();

    juce::Path panelShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineUnlockForm)
};
