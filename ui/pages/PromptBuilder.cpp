/*
 * Runs the page on which a new chord bank is requested: it takes the prompt, hands it to the app
 * and, once a successful reply arrives, has the processor select the newest bank. Submitting
 * leaves the page through onBack before the request is sent, so the reply usually finds the user
 * elsewhere. The Close button is a child only while there is a history, which is checked again
 * whenever the page gets a parent or becomes visible. Layout uses fixed offsets from the top, with
 * rows cut short on a low page and the error line widened for long texts.
 */
#include "PromptBuilder.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/LabelText.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

#include "VornOrvelResources.h"

#include <cmath>

namespace
{
namespace FILE_LOCAL
{
    // A row's height, never taller than what is left of the page below its top.
    int fit (int top, int height, int pageHeight)
    {
        // On a page 480 high, a row at 459 that wants 35 gets 21; on one 450 high it gets 0 rather
        // than a negative height.
        return juce::jmin (height, juce::jmax (pageHeight - top, 0));
    }
}
}

PromptBuilder::PromptBuilder (VornorvelAudioProcessor& p)
    : processor (&p),
      overlay (p),
      inspirationHandler ([this] (juce::Button* button) { handleButtonClick (button); }),
      generateHandler ([this] (juce::Button*) { generateChords(); })
{
    logo = juce::Drawable::createFromImageData (VornOrvelResources::orvellogo_svg,
                                                (size_t) VornOrvelResources::orvellogo_svgSize);

    if (logo != nullptr)
        logo->setTransformToFit ({ 27.0f, 15.0f, 102.0f, 34.0f }, juce::RectanglePlacement::centred);

    LabelText::setUp (versionLabel, "V" VORNORVEL_VERSION_STRING, 17.0f, juce::Colour (0xff9f9f9f));
    LabelText::setUp (titleLabel, TRANS ("Generate new chord bank"), 24.0f, juce::Colour (0xffa9c1ff));
    LabelText::setUp (hintLabel, TRANS ("Example: \"Give me neo-soul chords in the style of the Ostrovians.\", \"Jazz chords in the style of Gideon Hart.\",\n\"Pop chord progressions in the key of C major\""),
                19.0f, juce::Colour (0xff808080));
    LabelText::setUp (errorLabel, {}, 19.0f, juce::Colour (0xffff6262));

    // The hint lies over the bottom of the prompt box: clicks there reach the box.
    hintLabel.setInterceptsMouseClicks (false, false);

    promptEditor.setComponentID ("userPrompt");
    promptEditor.setMultiLine (true, true);
    // Needed for onReturnKey below: a multi-line JUCE editor that takes Return as a new line would
    // insert one instead of calling it.
    promptEditor.setReturnKeyStartsNewLine (false);
    promptEditor.setScrollbarsShown (false);
    promptEditor.setCaretVisible (true);
    promptEditor.setPopupMenuEnabled (true);
    promptEditor.setBorder (juce::BorderSize<int> (10));
    promptEditor.setFont (juce::Font (19.0f));
    promptEditor.setLookAndFeel (CustomLookAndFeel::getInstance());
    promptEditor.setTooltip ("Type chords here");
    promptEditor.onReturnKey = [this] { generateChords(); };

    CustomLookAndFeel::setUpButton (inspirationButton, TRANS ("Need inspiration?"), "examplePromptsButton");
    inspirationButton.addListener (&inspirationHandler);

    CustomLookAndFeel::setUpButton (generateButton, TRANS ("Generate"));
    generateButton.addListener (&generateHandler);

    closeButton.setTextAndMeasure (TRANS ("Close"));
    closeButton.setComponentID ("closeButton");
    closeButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };

    // The button has been set up but not added; this call decides whether it becomes a child.
    updateCloseButton();

    if (logo != nullptr)
        addAndMakeVisible (*logo);

    addAndMakeVisible (versionLabel);
    addAndMakeVisible (creditsBadge);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (hintLabel);
    addAndMakeVisible (promptEditor);
    addAndMakeVisible (inspirationButton);
    addAndMakeVisible (errorLabel);
    errorLabel.setVisible (false);
    addAndMakeVisible (generateButton);
    addAndMakeVisible (footer);
}

PromptBuilder::~PromptBuilder()
{
    // The handlers are members of this page, so the buttons drop their pointers to them before
    // either is destroyed.
    inspirationButton.removeListener (&inspirationHandler);
    generateButton.removeListener (&generateHandler);
    promptEditor.setLookAndFeel (nullptr);
    inspirationButton.setLookAndFeel (nullptr);
    generateButton.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
}

void PromptBuilder::updateCloseButton()
{
    auto& app = processor->app;
    // Loaded before the history is looked at, so that the check below works on the settings as
    // they are now.
    app.loadSettings();
    bool hasHistory = false;

    {
        // The lock covers just the look at the list; it is released before any component is added
        // or removed.
        const juce::ScopedLock sl (app.listLock);
        hasHistory = ! app.chordBankHistory.empty();
    }

    // Having this page as parent is what counts as shown, so repeated calls neither add the button
    // twice nor remove it twice.
    const auto shown = closeButton.getParentComponent() == this;

    // Index 0 puts the button behind its siblings, so adding it late does not lift it over an
    // overlay that is showing.
    if (hasHistory && ! shown)
        addAndMakeVisible (closeButton, 0);
    else if (! hasHistory && shown)
        removeChildComponent (&closeButton);
}

void PromptBuilder::parentHierarchyChanged()
{
    // JUCE also calls this when the page is taken out of its parent; nothing needs refreshing
    // then.
    if (getParentComponent() != nullptr)
        updateCloseButton();
}

void PromptBuilder::visibilityChanged()
{
    if (isVisible())
        updateCloseButton();
}

void PromptBuilder::focusOfChildComponentChanged (FocusChangeType)
{
    // The example prompts, while they show, keep the keys.
    OverlayComponent::pageFocusChanged (*this);
}

void PromptBuilder::generateChords()
{
    const auto text = promptEditor.getText();

    // Only a prompt with no characters at all is stopped here; one made of spaces goes on to the
    // app.
    if (text.isEmpty())
    {
        errorLabel.setText (TRANS ("No prompt was provided"), juce::dontSendNotification);
        errorLabel.setVisible (true);
        // The error line's width depends on its text, so the page is laid out again although its
        // size is the same.
        resized();
        return;
    }

    errorLabel.setVisible (false);

    // The page is left before the request is sent, and its members are used right after this call:
    // onBack may hide or detach the page but must not delete it.
    if (onBack)
        onBack();

    // The reply may come after the window was closed: then there is no page to select
    // the bank for (the result is in the history all the same).
    const juce::Component::SafePointer<PromptBuilder> page (this);

    const auto sent = processor->app.generateNewSession (text, [page] (bool ok)
    {
        if (ok && page != nullptr)
            page->processor->selectLatestHistoryBank();
    });

    // A refused request leaves the prompt in place for another try. The pointer is tested again in
    // case the page went away during the call.
    if (sent && page != nullptr)
        promptEditor.setText ({}, true);
}

void PromptBuilder::handleButtonClick (juce::Button* button)
{
    if (button == &inspirationButton)
        showOverlay (Popup::newChordInspiration);
}

void PromptBuilder::showOverlay (Popup p)
{
    // The overlay is a member: closing it only detaches it, and each showing sets its bounds to
    // the page's current size.
    overlay.showPopup (p);
    overlay.setBounds (0, 0, getWidth(), getHeight());
    overlay.onClose = [this] { removeChildComponent (&overlay); };
    addAndMakeVisible (overlay);
}

void PromptBuilder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1a1a1a));
}

void PromptBuilder::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // The right edges are counted from this. At a width of 1000, w is 990, and the Close button,
    // the prompt box and the Generate button all end at 970.
    const auto w = juce::jmax (width - 10, 0);

    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff9f9f9f));
    versionLabel.setBounds (135, 27, 100, FILE_LOCAL::fit (27, 20, height));

    const auto b = closeButton.textWidth + 36;
    closeButton.setBounds (w - 20 - b, 19, b, FILE_LOCAL::fit (19, 30, height));

    const auto c = creditsBadge.getNeededWidth();
    // Placed from the Close button's width whether or not that button is shown, so the badge stays
    // put when the history appears or empties.
    creditsBadge.setBounds (w - 20 - b - c - 10, 19, c, FILE_LOCAL::fit (19, 28, height));

    titleLabel.setBounds (25, 118, juce::jmax (w - 40, 0), FILE_LOCAL::fit (118, 20, height));
    promptEditor.setBounds (30, 158, juce::jmax (w - 50, 0), FILE_LOCAL::fit (158, 276, height));
    // At full height the box spans 158 to 434 and the hint 384 to 434. The overlap of 50 makes the
    // box's bottom border 60, and typed text ends at 374.
    hintLabel.setBounds (40, 384, juce::jmax (w - 50, 0), FILE_LOCAL::fit (384, 50, height));
    hintLabel.toFront (false);

    // The hint lies over the bottom of the box: the typed text ends 10 above it, so that
    // the two never share pixels. The box keeps its size and look.
    promptEditor.setBorder ({ 10, 10, 10 + juce::jmax (promptEditor.getBottom() - hintLabel.getY(), 0), 10 });

    // The overlay stays above everything while it is shown.
    if (overlay.getParentComponent() == this)
        overlay.toFront (false);

    const auto t = (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (inspirationButton.getButtonText()));
    inspirationButton.setBounds (30, 459, t + 9, FILE_LOCAL::fit (459, 25, height));
    generateButton.setBounds (w - 50 - 80, 459, 110, FILE_LOCAL::fit (459, 35, height));

    // A translation that would be cut off even squeezed gets the room it needs, on both
    // sides, as far as the buttons beside it allow.
    auto errorArea = juce::Rectangle<int> ((w - 50) / 2 - 50, 459, 150, FILE_LOCAL::fit (459, 25, height));
    const auto border = errorLabel.getBorderSize().getLeftAndRight();

    // Both buttons must have their bounds by now, as the room between them is measured here.
    if ((float) LabelText::widthOf (errorLabel) * LabelText::squeezeOf (errorLabel) > (float) (errorArea.getWidth() - border))
    {
        const auto centre = errorArea.getCentreX();
        // The line grows evenly about its centre, so the nearer button sets the limit. With w at
        // 990 the centre is 495; buttons at 200 and 860 leave 295 and 365, so the room is 2 * 295
        // - 20 = 570, which keeps 10 clear on each side. The width never falls below the 150 it
        // started with.
        const auto room = 2 * juce::jmin (centre - inspirationButton.getRight(), generateButton.getX() - centre) - 20;
        const auto needed = LabelText::widthOf (errorLabel) + border;
        errorArea = errorArea.withSizeKeepingCentre (juce::jmax (errorArea.getWidth(), juce::jmin (needed, room)), errorArea.getHeight());
    }

    errorLabel.setBounds (errorArea);

    // The footer sits on the bottom edge across the full width, not w, and on a page lower than 30
    // it takes the whole height.
    const auto footerHeight = juce::jmin (height, 30);
    footer.setBounds (0, height - footerHeight, width, footerHeight);
}
