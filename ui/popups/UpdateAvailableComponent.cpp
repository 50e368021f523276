/*
 * Sets the texts and the button's action once at construction, paints a black panel behind them
 * and stacks the four children from the top whenever the popup gets a new size.
 */
#include "UpdateAvailableComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "PopupRows.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/WebPages.h"
#include "core/app/OrvelApp.h"

UpdateAvailableComponent::UpdateAvailableComponent()
{
    const auto arrow = juce::String (juce::CharPointer_UTF8 (" \xe2\x86\x92 "));

    LabelText::setUpCentred (title, TRANS ("Update Available"), 24.0f, CustomLookAndFeel::getInstance()->accentColour);
    LabelText::setUpCentred (versionLabel, VORNORVEL_VERSION_STRING + arrow + OrvelApp::getInstance().latestVersion, 22.0f,
                             juce::Colours::white);
    LabelText::setUpCentred (noteLabel, TRANS ("Please check the website for the full list of changes."), 19.0f,
                             juce::Colours::white);

    CustomLookAndFeel::setUpButton (downloadButton, TRANS ("Download now"), "yesButton");
    downloadButton.onClick = [] { WebPages::openWebPage (WebPages::sitePage ("/orvel-desktop-download")); };

    addAndMakeVisible (title);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (noteLabel);
    addAndMakeVisible (downloadButton);
}

UpdateAvailableComponent::~UpdateAvailableComponent()
{
    downloadButton.setLookAndFeel (nullptr);
}

void UpdateAvailableComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void UpdateAvailableComponent::resized()
{
    // Each call starts from the bottom of the row before it, so the calls must stay in order from
    // top to bottom. At 460 by 220 the title takes y 30 to 60, the version 78 to 98, the note 113
    // to 133 and the button 155 to 193, 220 wide from x 120.
    PopupRows rows (getWidth(), getHeight(), 10);
    title.setBounds (rows.title());
    versionLabel.setBounds (rows.row (18, 20));
    noteLabel.setBounds (rows.row (15, 20));
    downloadButton.setBounds (rows.halfRow (22, 38));
}
