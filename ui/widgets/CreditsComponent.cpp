#include "CreditsComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "core/app/OrvelApp.h"

namespace
{
namespace FILE_LOCAL
{

    // Room around the text inside the badge: the label's own insets and the outline.
    constexpr int badgeMargin = 17;
}
}

juce::String formatCredits (int credits)
{
    const auto amount = credits <= 100000 ? juce::String (credits) : TRANS ("Unlimited");
    return amount + " " + TRANS ("Credits");
}

CreditsComponent::CreditsComponent()
{
    creditsLabel.setLookAndFeel (CustomLookAndFeel::getInstance());
    creditsLabel.setFont (juce::Font (19.0f));
    creditsLabel.setColour (juce::Label::textColourId, CustomLookAndFeel::getInstance()->accentColour);

    auto& app = OrvelApp::getInstance();
    app.loadSettings();
    creditsLabel.setTextAndMeasure (formatCredits (app.credits));

    creditsListener.reset (app.creditsChanged.on ([this] (int credits) { showBalance (credits); }));

    addAndMakeVisible (creditsLabel);
}

CreditsComponent::~CreditsComponent()
{
    creditsListener.reset();
    creditsLabel.setLookAndFeel (nullptr);
}

int CreditsComponent::getNeededWidth() const
{
    return creditsLabel.textWidth + FILE_LOCAL::badgeMargin;
}

void CreditsComponent::showBalance (int credits)
{
    creditsLabel.setTextAndMeasure (formatCredits (credits));

    // A longer balance would be clipped by the old outline: the parent sizes the badge
    // from the text, so it lays it out again.
    if (auto* parent = getParentComponent(); parent != nullptr && getNeededWidth() > getWidth())
        parent->resized();

    resized();
}

void CreditsComponent::paint (juce::Graphics& g)
{
    const auto w = (float) juce::jmax (getWidth() - 1, 0);
    const auto h = (float) juce::jmax (getHeight() - 1, 0);

    g.setColour (CustomLookAndFeel::getInstance()->accentColour);
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 14.0f, 1.0f);
}

void CreditsComponent::resized()
{
    labelWidth = creditsLabel.textWidth + 5;

    const auto w = labelWidth + 5;
    const auto h = (int) creditsLabel.getFont().getHeight();
    creditsLabel.setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}
