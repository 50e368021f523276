#include "NeedMoreCreditsComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "PopupRows.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/WebPages.h"

namespace
{
    const juce::Colour white (0xffffffff);

    void setUpCentredLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour)
    {
        LabelText::setUp (label, text, fontHeight, colour);
        label.setJustificationType (juce::Justification::centred);
    }

    void setUpLink (WebPageLink& link, const juce::String& text, const juce::URL& page)
    {
        link.setButtonText (text);
        link.setColour (juce::HyperlinkButton::textColourId, CustomLookAndFeel::getInstance()->accentColour);
        link.setURL (page);
    }

    void setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& id)
    {
        auto* customLookAndFeel = CustomLookAndFeel::getInstance();

        if (&button.getLookAndFeel() != customLookAndFeel)
            button.setLookAndFeel (customLookAndFeel);

        button.setButtonText (text);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setComponentID (id);
    }
}

NeedMoreCreditsComponent::NeedMoreCreditsComponent()
{
    setUpCentredLabel (title, TRANS ("Need More Credits?"), 24.0f, CustomLookAndFeel::getInstance()->accentColour);
    setUpCentredLabel (buyLabel, TRANS ("You can buy more credits on our website"), 19.0f, white);
    setUpCentredLabel (freeLabel, TRANS ("Or you can earn credits for free"), 19.0f, white);
    setUpLink (surveyLink, TRANS ("Fill out this survey to earn 15 credits"), WebPages::survey());
    setUpLink (referralLink, TRANS ("Invite friends with your referral link to earn 10 credits each"),
               WebPages::sitePage ("/account-overview"));

    setUpButton (closeButton, TRANS ("Close"), "dismissButton");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    setUpButton (buyButton, TRANS ("Buy credits"), "yesButton");
    buyButton.onClick = [] { WebPages::openWebPage (WebPages::sitePage ("/orvel#plans")); };

    addAndMakeVisible (title);
    addAndMakeVisible (buyLabel);
    addAndMakeVisible (buyButton);
    addAndMakeVisible (freeLabel);
    addAndMakeVisible (surveyLink);
    addAndMakeVisible (referralLink);
    addAndMakeVisible (closeButton);
}

NeedMoreCreditsComponent::~NeedMoreCreditsComponent()
{
    closeButton.setLookAndFeel (nullptr);
    buyButton.setLookAndFeel (nullptr);
}

void NeedMoreCreditsComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void NeedMoreCreditsComponent::resized()
{
    PopupRows rows (getWidth(), getHeight(), 30);
    title.setBounds (rows.title());
    buyLabel.setBounds (rows.row (15, 20));
    buyButton.setBounds (rows.halfRow (15, 38));
    freeLabel.setBounds (rows.row (25, 20));
    surveyLink.setBounds (rows.row (15, 25));
    referralLink.setBounds (rows.row (15, 25));
    closeButton.setBounds (rows.halfRow (25, 38));
}
