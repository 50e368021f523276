/*
 * Builds the sign-in panel, paints its rounded background and places its children by slicing rows
 * off the top of an inset rectangle. A resize first turns the component into the fixed-size panel
 * centred on the area it was given, and only then lays out the children. Several captions are
 * translated, so the layout measures texts and moves, widens or shrinks those that outgrow their
 * place. Nothing here sends the credentials: the form only holds the fields and the button, and
 * shows the error text handed to it.
 */
#include "OnlineUnlockForm.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/WebPages.h"

#include "VornOrvelResources.h"

#include <cmath>

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour grey (0xff9f9f9f);

    void setUpEditor (juce::TextEditor& editor, const juce::String& id)
    {
        editor.setMultiLine (false);
        editor.setComponentID (id);
        editor.setFont (juce::Font (19.0f));
        editor.setLookAndFeel (CustomLookAndFeel::getInstance());
    }
}
}

OnlineUnlockForm::OnlineUnlockForm()
{
    // createFromImageData returns null for data it cannot read, so each use of the logo below is
    // guarded.
    logo = juce::Drawable::createFromImageData (VornOrvelResources::orvellogo_svg,
                                                (size_t) VornOrvelResources::orvellogo_svgSize);

    // The logo is placed once, by its transform in panel coordinates. layOutChildren leaves it
    // out, which works because the panel's size is fixed.
    if (logo != nullptr)
        logo->setTransformToFit ({ 50.0f, 76.05f, 144.5f, 47.9f }, juce::RectanglePlacement::centred);

    waveImage = juce::ImageCache::getFromMemory (VornOrvelResources::wave_png, VornOrvelResources::wave_pngSize);
    waveImageView.setImage (waveImage, juce::RectanglePlacement::centred);

    LabelText::setUp (versionLabel, "V" VORNORVEL_VERSION_STRING, 19.0f, FILE_LOCAL::grey);
    LabelText::setUp (poweredByLabel, TRANS ("Powered by "), 20.0f, FILE_LOCAL::grey);
    makerLink.setUp ("Vorn", FILE_LOCAL::grey, WebPages::sitePage());
    LabelText::setUp (greetingLabel, TRANS ("Hi, hello"), 28.0f, juce::Colour (0xffa9c1ff));
    LabelText::setUp (taglineLabel, TRANS ("Orvel your next big idea with AI. \nLog in to get started."), taglineFontHeight, juce::Colours::white);
    LabelText::setUp (emailCaption, TRANS ("Email/Username"), 19.0f);
    LabelText::setUp (passwordCaption, TRANS ("Password"), 19.0f);

    FILE_LOCAL::setUpEditor (emailEditor, "emailEditor");
    FILE_LOCAL::setUpEditor (passwordEditor, "passwordEditor");
    // Masks only what is drawn; getText still returns the typed password.
    passwordEditor.setPasswordCharacter ((juce::juce_wchar) 0x2022);

    errorLabel.setFont (juce::Font (19.0f));
    errorLabel.setColour (juce::Label::textColourId, juce::Colour (0xffff6262));

    forgotPasswordLink.setUp (TRANS ("Forgot password"), CustomLookAndFeel::getInstance()->accentColour, WebPages::sitePage ("/forgot-password"));

    loginButton.setButtonText (TRANS ("Login"));
    loginButton.setComponentID ("loginButton");
    loginButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    loginButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    createAccountLink.setUp (TRANS ("or Create Account"), CustomLookAndFeel::getInstance()->accentColour, WebPages::sitePage ("/join"));

    if (logo != nullptr)
        addAndMakeVisible (*logo);

    addAndMakeVisible (makerLink);
    addAndMakeVisible (waveImageView);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (poweredByLabel);
    addAndMakeVisible (greetingLabel);
    addAndMakeVisible (taglineLabel);
    addAndMakeVisible (emailCaption);
    addAndMakeVisible (emailEditor);
    addAndMakeVisible (passwordCaption);
    addAndMakeVisible (passwordEditor);
    addAndMakeVisible (forgotPasswordLink);
    addAndMakeVisible (loginButton);
    addAndMakeVisible (createAccountLink);
    // Added without being made visible: the line stays hidden until setErrorText receives a text.
    addChildComponent (errorLabel);
}

OnlineUnlockForm::~OnlineUnlockForm()
{
    // The fields and the button are public members that share one look-and-feel object; they let
    // go of it before they are destroyed.
    emailEditor.setLookAndFeel (nullptr);
    passwordEditor.setLookAndFeel (nullptr);
    loginButton.setLookAndFeel (nullptr);
}

void OnlineUnlockForm::setErrorText (const juce::String& text)
{
    // Hiding keeps the old text in the label. No new layout is needed in either case, as the error
    // line's bounds do not depend on its text.
    if (text.isEmpty())
    {
        errorLabel.setVisible (false);
        return;
    }

    errorLabel.setText (text, juce::dontSendNotification);
    errorLabel.setVisible (true);
}

void OnlineUnlockForm::paint (juce::Graphics& g)
{
    // The half-pixel inset puts a 1 px stroke exactly on the outermost pixels: at a width of 525
    // the outline runs from 0.5 to 524.5. The jmax keeps the size from going negative while the
    // component is still empty.
    const juce::Rectangle<float> panel (0.5f, 0.5f,
                                        (float) juce::jmax (getWidth() - 1, 0),
                                        (float) juce::jmax (getHeight() - 1, 0));
    {
        // The clip ends with this block. If it stayed in force, it would cut off the outer half of
        // the outline drawn afterwards.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (panelShape);
        g.fillAll (juce::Colour (0xff000000));
    }

    g.setColour (juce::Colour (0xff555555));
    g.drawRoundedRectangle (panel, 20.0f, 1.0f);
}

void OnlineUnlockForm::resized()
{
    // The size given is the area to centre on. Taking the panel's own size lays the form
    // out once more from inside this call, with the same numbers.
    const auto width = getWidth();
    const auto height = getHeight();

    // Given 1000 x 800, this sets the panel to 237, 64. The size change calls resized again with
    // 525 x 671, and that inner call moves the panel to 0, 0. Back out here, setCentrePosition
    // uses the width and height read before all this and moves it to 238, 65. Without that last
    // step the panel would stay in the corner.
    setBounds ((width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth, panelHeight);
    setCentrePosition (width / 2, height / 2);

    layOutChildren();
}

void OnlineUnlockForm::fitTaglineFont()
{
    // Two lines fill the tagline's height: a translation whose lines are too long for
    // its width would wrap into more lines than show, so it is set smaller instead.
    const juce::Font full (taglineFontHeight);
    // Measuring is done at the full font height, never at the current one, so repeated layouts do
    // not shrink the text step by step, and a shorter text gets its full size back. With a room of
    // 400 and a widest line of 500, the height becomes 26 * 400 / 500 = 20.8.
    const auto room = (float) LabelText::roomOf (taglineLabel) - 1.0f;
    auto widest = 0.0f;

    for (const auto& line : juce::StringArray::fromLines (taglineLabel.getText()))
        widest = juce::jmax (widest, full.getStringWidthFloat (line.trimEnd()));

    const auto height = (widest > room && room > 0.0f) ? taglineFontHeight * room / widest : taglineFontHeight;

    // Leaves the label alone when the height is practically unchanged, as it is at most layouts.
    if (std::abs (taglineLabel.getFont().getHeight() - height) > 0.01f)
        taglineLabel.setFont (juce::Font (height));
}

void OnlineUnlockForm::layOutChildren()
{
    panelShape.clear();
    panelShape.addRoundedRectangle (0.5f, 0.5f,
                                    (float) juce::jmax (getWidth() - 1, 0),
                                    (float) juce::jmax (getHeight() - 1, 0), 20.0f);

    // For the full panel this is 475 x 621, starting at 25, 25. Each removeFromTop below takes its
    // slice from what is left, so the order of the statements is the order of the rows.
    // innerHeight keeps the full 621 for the rows given in percent.
    auto inner = getLocalBounds().reduced (25);
    const auto innerHeight = inner.getHeight();

    // Labels start 20 inside the inner area, editors and the button 25.
    const auto labelArea = [] (juce::Rectangle<int> slice) { return slice.reduced (20, 0); };
    const auto fieldArea = [] (juce::Rectangle<int> slice) { return slice.reduced (25, 0); };

    const auto header = inner.removeFromTop (100);
    const auto versionFontHeight = (int) versionLabel.getFont().getHeight();
    // The version label, the powered-by text and the maker's link form a chain in which each takes
    // its place from the one before, so they have to be set in this order.
    versionLabel.setBounds (inner.getWidth() - 45, header.getY() + header.getHeight() / 2, 50, versionFontHeight);
    poweredByLabel.setBounds (versionLabel.getX() - 78, versionLabel.getBottom(), 85, 25);
    makerLink.setBounds (poweredByLabel.getRight(), poweredByLabel.getY() - 2, 38, 28);

    // A translation that would be cut off even squeezed gets the room it needs, to the
    // left, so that it still ends at the maker's name.
    if ((float) LabelText::widthOf (poweredByLabel) * LabelText::squeezeOf (poweredByLabel) > (float) LabelText::roomOf (poweredByLabel))
        poweredByLabel.setBounds (poweredByLabel.getBounds().withLeft (poweredByLabel.getRight() - LabelText::widthOf (poweredByLabel)
                                                                       - poweredByLabel.getBorderSize().getLeftAndRight()));

    inner.removeFromTop (30);
    greetingLabel.setBounds (labelArea (inner.removeFromTop (20)));

    // The wave follows the greeting; a greeting that reaches its place pushes it on.
    const auto greetingEnd = greetingLabel.getX() + greetingLabel.getBorderSize().getLeft() + LabelText::widthOf (greetingLabel);
    waveImageView.setBounds (juce::jmax (greetingLabel.getX() + 88, greetingEnd + 6), greetingLabel.getY() - 4, 22, 22);

    inner.removeFromTop (20);
    taglineLabel.setBounds (labelArea (inner.removeFromTop (50)));
    // The label's bounds must be set first, as the font is fitted to the room they give.
    fitTaglineFont();

    inner.removeFromTop (30);
    emailCaption.setBounds (labelArea (inner.removeFromTop (25)).withHeight (20));
    emailEditor.setBounds (fieldArea (inner.removeFromTop (45)).withHeight (35));

    inner.removeFromTop (10);
    passwordCaption.setBounds (labelArea (inner.removeFromTop (25)).withHeight (20));
    passwordEditor.setBounds (fieldArea (inner.removeFromTop (45)).withHeight (35));

    // The links row spans the editors' column, split in two halves.
    const auto linksRow = inner.removeFromTop (innerHeight * 10 / 100);
    // The column is 425 wide and starts at 50. removeFromLeft cuts 212 from it, and the 213 that
    // remain are the right half.
    auto column = fieldArea (linksRow);
    const auto leftHalf = column.removeFromLeft (column.getWidth() / 2);
    const auto rightHalf = column;

    // The link is centred on the first 120 px of the left half. A text that would then
    // start left of the column starts at its edge instead, as wide as it is, and is set
    // smaller only when it is wider than the left half.
    auto forgotPassword = leftHalf.withWidth (120).withSizeKeepingCentre (170, 30);
    const auto forgotPasswordText = forgotPasswordLink.getTextWidthAtHeight (forgotPassword.getHeight());

    if ((float) forgotPassword.getCentreX() - forgotPasswordText / 2.0f < (float) leftHalf.getX())
        forgotPassword = forgotPassword.withX (leftHalf.getX())
                                       .withWidth (juce::jmin ((int) std::ceil (forgotPasswordText) + 2, leftHalf.getWidth()));

    forgotPasswordLink.setBounds (forgotPassword);
    // The label is wider than the right half, so the second term is negative: 212 - 35 - 18 = 159,
    // and the line ends at 409. It starts 5 above the links row.
    errorLabel.setBounds (leftHalf.getWidth() - 35 + (rightHalf.getWidth() - 250) / 2,
                          linksRow.getY() + (20 - 30) / 2,
                          250, 30);

    inner.removeFromTop (20);
    loginButton.setBounds (fieldArea (inner.removeFromTop (50)));

    // 13 percent of 621 gives 80 px, in which the link is centred both ways.
    const auto signUpRow = inner.removeFromTop (innerHeight * 13 / 100);
    createAccountLink.setBounds (inner.getX() + (inner.getWidth() - 200) / 2,
                                 signUpRow.getY() + (signUpRow.getHeight() - 30) / 2,
                                 200, 30);
}
