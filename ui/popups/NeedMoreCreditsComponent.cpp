/*
 * Lays out a panel that offers one paid and two free ways to get credits. The constructor sets up
 * the controls, fixes the web addresses and adds everything as children; resized then stacks them.
 * Buying opens a web page and leaves the popup up, while closing goes through onClose, which the
 * owner fills in after construction.
 */
#include "NeedMoreCreditsComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "PopupRows.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/WebPages.h"

NeedMoreCreditsComponent::NeedMoreCreditsComponent()
{
    const auto accent = CustomLookAndFeel::getInstance()->accentColour;
    LabelText::setUpCentred (title, TRANS ("Need More Credits?"), 24.0f, accent);
    LabelText::setUpCentred (buyLabel, TRANS ("You can buy more credits on our website"), 19.0f, juce::Colours::white);
    LabelText::setUpCentred (freeLabel, TRANS ("Or you can earn credits for free"), 19.0f, juce::Colours::white);
    surveyLink.setUp (TRANS ("Fill out this survey to earn 15 credits"), accent, WebPages::survey());
    referralLink.setUp (TRANS ("Invite friends with your referral link to earn 10 credits each"), accent,
                        WebPages::sitePage ("/account-overview"));

    CustomLookAndFeel::setUpButton (closeButton, TRANS ("Close"), "dismissButton");
    closeButton.onClick = [this]
    {
        // Empty until the overlay calls setOnClose, and an empty std::function throws when called.
        if (onClose)
            onClose();
    };

    CustomLookAndFeel::setUpButton (buyButton, TRANS ("Buy credits"), "yesButton");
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
    // Each call takes the next strip downwards, so the order of calls is the order on screen. Gaps
    // and heights below the title add up to 276 (35 + 53 + 45 + 40 + 40 + 63) of popupHeight's
    // 385, so a new row has to fit in what the title and margins leave of the other 109, or
    // popupHeight must grow.
    PopupRows rows (getWidth(), getHeight(), 30);
    title.setBounds (rows.title());
    buyLabel.setBounds (rows.row (15, 20));
    buyButton.setBounds (rows.halfRow (15, 38));
    freeLabel.setBounds (rows.row (25, 20));
    surveyLink.setBounds (rows.row (15, 25));
    referralLink.setBounds (rows.row (15, 25));
    closeButton.setBounds (rows.halfRow (25, 38));
}
