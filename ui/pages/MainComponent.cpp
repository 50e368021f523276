/*
 * Builds and runs the main page: velocity and strum knobs, two keyboards, transposition,
 * favourites, the modify area and a popup overlay. The constructor fills the widgets from the
 * stored settings and subscribes to the processor and the app; the destructor detaches the page
 * again. Knob changes go to both the player and the settings, whose dirty flag is then raised.
 * Trigger keys and bank changes come back through the subscriptions and decide which chord the
 * labels and the favourite button show. That chord is a raw pointer into a bank, so the page holds
 * the bank with it. resized() places the widgets, mostly from text widths measured beforehand.
 */
#include "MainComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/LookProperties.h"
#include "ui/widgets/WebPages.h"
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

#include "VornOrvelResources.h"

#include <cmath>
#include <limits>

namespace
{
namespace FILE_LOCAL
{
    constexpr float labelFontHeight = 19.0f;
    const juce::Colour captionGrey (0xff808080);

    // Tags the group for the shared look, here as "filledGroup" or "transparentGroup". A group set
    // up this way must also be in the destructor's list, which takes the look off again.
    void setUpGroup (juce::GroupComponent& group, const char* groupType)
    {
        group.getProperties().set (LookProperties::groupType(), groupType);
        group.setLookAndFeel (CustomLookAndFeel::getInstance());
    }

    void setUpCaption (OrvelLabel& label, const juce::String& text)
    {
        label.setFont (juce::Font (labelFontHeight));
        label.setJustificationType (juce::Justification::centred);
        label.setTextAndMeasure (text);
    }

    void setUpIconButton (OrvelDrawableButton& button, const juce::String& text, const char* componentId)
    {
        button.setTextAndMeasure (text);
        button.setComponentID (componentId);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setLookAndFeel (CustomLookAndFeel::getInstance());
    }

    // A rectangle of the given size centred on a point.
    juce::Rectangle<int> centredOn (int width, int height, int centreX, int centreY)
    {
        return juce::Rectangle<int> (width, height).withCentre ({ centreX, centreY });
    }

    // Rounds to the nearest whole number, then limits to 0..255 before narrowing, so 63.6 gives 64
    // and 300 gives 255 instead of wrapping to 44. The limits are long to match what lround
    // returns.
    uint8_t roundedToByte (double value)
    {
        return (uint8_t) juce::jlimit (0L, 255L, std::lround (value));
    }
}
}

// Children added later lie in front, so each group is added before the controls that sit on it as
// siblings. Captions that belong to the output and input groups are added to those groups instead.
// No bounds are set here; resized() does that.
MainComponent::MainComponent (VornorvelAudioProcessor& p)
    : outputKeyboard (p.outputKeyboardState, juce::KeyboardComponentBase::horizontalKeyboard, p, false),
      inputKeyboard (p.inputKeyboardState, juce::KeyboardComponentBase::horizontalKeyboard, p, true),
      processor (p),
      modifyArea (p),
      overlay (p),
      keyboard2Listener (p),
      buttonHandler ([this] (juce::Button* button) { handleButtonClick (button); })
{
    auto& app = processor.app;

    // It fills itself black: nothing behind it need be painted.
    setOpaque (true);

    processor.inputKeyboardState.addListener (&keyboard2Listener);

    // Left and right move the chord by one step. For the reset the step is ignored and the
    // transposition goes to 0.
    transposeLeftButton.onClick  = [this] { transposeLastChord (-1, false); };
    transposeRightButton.onClick = [this] { transposeLastChord (1, false); };
    resetButton.onClick          = [this] { transposeLastChord (0, true); };

    // Header.
    logo = juce::Drawable::createFromImageData (VornOrvelResources::orvellogo_svg,
                                                (size_t) VornOrvelResources::orvellogo_svgSize);

    // Null when the image data can't be read; the page then goes without a logo. Its place is
    // fixed by the transform, so resized() leaves it alone.
    if (logo != nullptr)
    {
        logo->setTransformToFit ({ 27.0f, 15.0f, 102.0f, 34.0f }, juce::RectanglePlacement::centred);
        addAndMakeVisible (*logo);
    }

    // Prepared here but not added to the page: showUpdate() does that once there is an update to
    // show.
    updateButton.setTextAndMeasure (TRANS ("Update Available"));
    updateButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    updateButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    updateButton.setComponentID ("modifyButton");
    updateButton.addListener (&buttonHandler);

    FILE_LOCAL::setUpIconButton (settingsButton, TRANS ("Settings"), "settingsButton");
    settingsButton.addListener (&buttonHandler);
    addAndMakeVisible (settingsButton);

    // Velocity and strum.
    setUpKnobs();
    setUpCaptions();

    addAndMakeVisible (creditsDisplay);
    FILE_LOCAL::setUpGroup (velocityGroup, "filledGroup");
    FILE_LOCAL::setUpGroup (strumGroup, "filledGroup");
    addAndMakeVisible (velocityGroup);
    addAndMakeVisible (strumGroup);

    for (auto* c : std::initializer_list<juce::Component*> { &velocityLevelSlider, &velocityHumanizeSlider, &directionSelector,
                                                             &strumSpreadSlider, &strumHumanizeSlider,
                                                             &levelLabel, &velocityHumanizeLabel, &directionLabel, &spreadLabel,
                                                             &strumHumanizeLabel, &velocityLabel, &strumLabel })
        addAndMakeVisible (c);

    // The processor's bank and trigger keys.
    bankToken = processor.bankChanged.subscribe ([this] (std::shared_ptr<orvel::ChordBank> bank, uint64_t)
    {
        onChordBankChanged (std::move (bank));
    });

    languageToken = app.languageChanged.subscribe ([this] (juce::String) { repaint(); });

    // Shows the bank that is already current; later ones arrive through the subscription above.
    const auto bank = processor.getCurrentBank();
    bankNameLabel.setText (bank != nullptr ? bank->name : juce::String(), juce::dontSendNotification);
    inputKeyboard.setChordBank (bank);
    outputKeyboard.setChordBank (bank);

    triggerToken = processor.player.triggerKeyEvents.subscribe ([this] (uint8_t key, bool down) { onInputNote (key, down); });
    // When key events were dropped, the page can't rely on having seen every press and release, so
    // it reads the player's present state instead.
    lostToken = processor.player.announcementsLost.subscribe ([this] { readPlayerState(); });

    // Output.
    outputLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    outputLabel.setColour (juce::Label::textColourId, FILE_LOCAL::captionGrey);
    outputLabel.setTextAndMeasure (TRANS ("Output"));
    chordNameLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    chordNameLabel.setJustificationType (juce::Justification::centred);
    outputGroup.addAndMakeVisible (outputLabel);
    outputGroup.addAndMakeVisible (chordNameLabel);
    FILE_LOCAL::setUpGroup (outputGroup, "transparentGroup");
    addAndMakeVisible (outputGroup);

    // The output keyboard is for display: no mouse input and no keyboard focus.
    outputKeyboard.chordMarkersHidden = true;
    outputKeyboard.mouseInputEnabled = false;
    outputKeyboard.setWantsKeyboardFocus (false);
    addAndMakeVisible (outputKeyboard);
    outputKeyboard.setLowestVisibleKey (23);

    // Input.
    inputLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    inputLabel.setColour (juce::Label::textColourId, FILE_LOCAL::captionGrey);
    inputLabel.setTextAndMeasure (TRANS ("Input"));
    bankNameLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    bankNameLabel.setColour (juce::Label::textColourId, CustomLookAndFeel::getInstance()->accentColour);
    bankNameLabel.setJustificationType (juce::Justification::centred);
    FILE_LOCAL::setUpIconButton (chordLibraryButton, TRANS ("Chord library"), "chordLibraryButton");
    chordLibraryButton.addListener (&buttonHandler);
    inputGroup.addAndMakeVisible (inputLabel);
    inputGroup.addAndMakeVisible (bankNameLabel);
    inputGroup.addAndMakeVisible (chordLibraryButton);
    FILE_LOCAL::setUpGroup (inputGroup, "transparentGroup");
    addAndMakeVisible (inputGroup);

    addAndMakeVisible (inputKeyboard);
    inputKeyboard.setLowestVisibleKey (23);

    // Transposition and favourite.
    FILE_LOCAL::setUpGroup (transposeGroup, "filledGroup");
    addAndMakeVisible (transposeGroup);

    transposeTitleLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    transposeTitleLabel.setTextAndMeasure (TRANS ("Transpose"));
    addAndMakeVisible (transposeTitleLabel);
    addAndMakeVisible (transposeLeftButton);
    addAndMakeVisible (transposeRightButton);

    transposeLabel.setFont (juce::Font (FILE_LOCAL::labelFontHeight));
    transposeLabel.setTextAndMeasure ({});
    transposeLabel.setLookAndFeel (CustomLookAndFeel::getInstance());
    addAndMakeVisible (transposeLabel);

    resetButton.setButtonText (TRANS ("Reset"));
    resetButton.setComponentID ("resetButton");
    resetButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    resetButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    addAndMakeVisible (resetButton);

    FILE_LOCAL::setUpIconButton (favoriteButton, TRANS ("Favorite chord"), "favoriteButton");
    favoriteButton.onClick = [this] { toggleFavorite(); };
    favoriteButton.addListener (&buttonHandler);
    addAndMakeVisible (favoriteButton);

    // The modify area shows its popups and notice on this page.
    modifyArea.parentBounds = [this] { return getLocalBounds(); };
    modifyArea.addToParent = [this] (juce::Component& c) { addAndMakeVisible (c); };
    modifyArea.removeFromParent = [this] (juce::Component& c)
    {
        if (c.getParentComponent() == this)
            removeChildComponent (&c);
    };

    addAndMakeVisible (modifyArea);
    addAndMakeVisible (startSessionStrip);
    addAndMakeVisible (footer);

    // Comes after the other widgets are in place: showUpdate() inserts its button next to
    // settingsButton, and a popup opened from here must lie above everything added so far.
    checkForUpdate();

    updateToken = app.updateFound.subscribe ([this] (juce::String, bool show) { showUpdate (show); });
    needMoreCreditsToken = app.needMoreCredits.subscribe ([this] (bool) { showOverlay (Popup::needMoreCredits); });
}

MainComponent::~MainComponent()
{
    // The processor's keyboard state would otherwise keep a pointer to a listener that dies with
    // this page. The subscriptions' lambdas hold the page too, so their tokens are given up before
    // the members go.
    processor.inputKeyboardState.removeListener (&keyboard2Listener);

    bankToken.reset();
    updateToken.reset();
    languageToken.reset();
    needMoreCreditsToken.reset();
    triggerToken.reset();
    lostToken.reset();

    updateButton.removeListener (&buttonHandler);
    settingsButton.removeListener (&buttonHandler);
    chordLibraryButton.removeListener (&buttonHandler);
    favoriteButton.removeListener (&buttonHandler);

    // Lists every component that was given the shared look in the constructor or its helpers. JUCE
    // expects no component to hold a look when that look is destroyed, so a new user of it belongs
    // here as well.
    for (auto* c : std::initializer_list<juce::Component*> { &updateButton, &velocityLevelSlider, &velocityHumanizeSlider,
                                                             &strumSpreadSlider, &strumHumanizeSlider, &velocityGroup,
                                                             &strumGroup, &transposeGroup, &outputGroup, &inputGroup,
                                                             &resetButton, &settingsButton, &favoriteButton, &chordLibraryButton,
                                                             &transposeLabel })
        c->setLookAndFeel (nullptr);
}

//==============================================================================
void MainComponent::setUpKnobs()
{
    auto& app = processor.app;
    auto& player = processor.player;

    for (auto* knob : { &velocityLevelSlider, &velocityHumanizeSlider, &strumSpreadSlider, &strumHumanizeSlider })
    {
        knob->setSliderStyle (juce::Slider::Rotary);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->setLookAndFeel (CustomLookAndFeel::getInstance());
    }

    // Only the level shows its value, in a bubble on this page while it is dragged.
    velocityLevelSlider.setPopupDisplayEnabled (true, false, this, 2000);

    // The ranges come before the start values, because setValue() limits a value to the range in
    // force at that moment.
    velocityLevelSlider.setRange (1.0, 127.0, 1.0);
    velocityHumanizeSlider.setRange (0.0, 70.0, 1.0);
    strumHumanizeSlider.setRange (0.0, 1.0, 0.01);

    directionSelector.selectedIndex = (size_t) app.strumDirection;
    directionSelector.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // app and player are references, so the captures refer to the processor's own objects and stay
    // valid after this function returns. The selected index was set before this callback existed.
    directionSelector.onChange = [this, &app, &player] (int index)
    {
        player.setStrumDirection (index);
        app.strumDirection = index;
        app.dirty = true;
    };

    // The start values arrive asynchronously: a stored value other than the low end of
    // the knob's range runs the callback once, writing the value back as the knob
    // limits it.
    velocityLevelSlider.setValue ((double) app.velocityLevel, juce::sendNotificationAsync);
    velocityLevelSlider.onValueChange = [this, &app, &player]
    {
        const auto v = FILE_LOCAL::roundedToByte (velocityLevelSlider.getValue());
        player.velocityLevel = v;
        app.velocityLevel = v;
        app.dirty = true;
    };

    velocityHumanizeSlider.setValue ((double) app.velocityHumanize, juce::sendNotificationAsync);
    velocityHumanizeSlider.onValueChange = [this, &app, &player]
    {
        // Needs no rounding or limiting: the range gives whole numbers from 0 to 70, which fit a
        // byte.
        const auto v = (uint8_t) velocityHumanizeSlider.getValue();
        player.velocityHumanize = v;
        app.velocityHumanize = v;
        app.dirty = true;
    };

    // One knob unit is 15 ms. A stored 50 ms becomes 3.333 on the knob, and the callback
    // multiplies by 15 and rounds, giving 50 again instead of losing a millisecond to truncation.
    strumSpreadSlider.setValue (app.strumDelayMs / 15.0, juce::sendNotificationAsync);
    strumSpreadSlider.onValueChange = [this, &app, &player]
    {
        const auto ms = (int32_t) std::lround (strumSpreadSlider.getValue() * 15.0);
        player.strumDelayMs = ms;
        app.strumDelayMs = ms;
        app.dirty = true;
    };

    strumHumanizeSlider.setValue (app.strumHumanize, juce::sendNotificationAsync);
    strumHumanizeSlider.onValueChange = [this, &app, &player]
    {
        const auto v = strumHumanizeSlider.getValue();
        player.strumHumanize = v;
        app.strumHumanize = v;
        app.dirty = true;
    };
}

void MainComponent::setUpCaptions()
{
    FILE_LOCAL::setUpCaption (levelLabel, TRANS ("Level"));
    FILE_LOCAL::setUpCaption (velocityHumanizeLabel, TRANS ("Humanize"));
    FILE_LOCAL::setUpCaption (directionLabel, TRANS ("Direction"));
    FILE_LOCAL::setUpCaption (spreadLabel, TRANS ("Spread"));
    FILE_LOCAL::setUpCaption (strumHumanizeLabel, TRANS ("Humanize"));
    FILE_LOCAL::setUpCaption (velocityLabel, TRANS ("Velocity"));
    FILE_LOCAL::setUpCaption (strumLabel, TRANS ("Strum"));
}

//==============================================================================
void MainComponent::checkForUpdate()
{
    auto& app = processor.app;

    if (! isNewerVersion (VORNORVEL_VERSION_STRING, app.latestVersion))
        return;

    // The settings are loaded before the flag is read, so the decision rests on the loaded value.
    app.loadSettings();
    const bool nagged = app.updateHasNagged;
    showUpdate (! nagged);

    // The popup opens once: with the flag false it is shown and the flag is set and marked for
    // saving. With the flag true only the header button appears.
    if (! nagged)
    {
        app.updateHasNagged = true;
        app.dirty = true;
    }
}

// Can run more than once, from checkForUpdate() and from the update subscription. The button is
// added the first time only, and addChildComponent() leaves its visibility alone, so it is shown
// separately.
void MainComponent::showUpdate (bool showPopup)
{
    // Among the header's widgets, so that a popup shown meanwhile stays above it.
    if (updateButton.getParentComponent() != this)
        addChildComponent (updateButton, getIndexOfChildComponent (&settingsButton) + 1);

    updateButton.setVisible (true);

    if (showPopup)
        showOverlay (Popup::updateAvailable);

    resized();
}

// One overlay serves all the page's popups, so a new popup takes the place of the one on show.
// Closing only detaches it, ready for reuse. It is brought to the front each time because adding a
// component that is already a child doesn't raise it, and the modify area may have added others
// since.
void MainComponent::showOverlay (Popup p)
{
    overlay.showPopup (p);
    overlay.setBounds (getLocalBounds());
    overlay.onClose = [this] { removeChildComponent (&overlay); };
    addAndMakeVisible (overlay);
    overlay.toFront (false);
}

// Tells the buttons apart by address. A button without a branch has no effect here; the favourite
// button does its work in its own onClick.
void MainComponent::handleButtonClick (juce::Button* button)
{
    if (button == &settingsButton)
        showPopupMenu();
    else if (button == &chordLibraryButton)
        showOverlay (Popup::chordLibrary);
    else if (button == &updateButton)
        showOverlay (Popup::updateAvailable);
}

//==============================================================================
juce::PopupMenu MainComponent::buildSettingsMenu()
{
    auto* menuLook = CustomLookAndFeel::getInstance();
    juce::PopupMenu menu, languageMenu;
    menu.setLookAndFeel (menuLook);
    languageMenu.setLookAndFeel (menuLook);

    // The id carries the row: row 2 gets firstLanguage + 2, and handleMenuResult() subtracts
    // firstLanguage to get 2 back. The ids from firstLanguage up must therefore stay clear of the
    // other menu items.
    for (size_t row = 0; row < languages.size(); ++row)
        languageMenu.addItem ((int) SettingsMenuItem::firstLanguage + (int) row, languages[row].displayName, true, false);

    menu.addItem ((int) SettingsMenuItem::account,    TRANS ("Account"));
    menu.addItem ((int) SettingsMenuItem::buyCredits, TRANS ("Buy more credits"));
    menu.addItem ((int) SettingsMenuItem::community,  "Vorn Discord");
    menu.addItem ((int) SettingsMenuItem::feedback,   TRANS ("Feedback"));
    menu.addItem ((int) SettingsMenuItem::support,    TRANS ("Support"));
    menu.addItem ((int) SettingsMenuItem::userManual, TRANS ("User Manual"));
    menu.addItem ((int) SettingsMenuItem::logout,     TRANS ("Logout"));

    auto& app = processor.app;
    app.loadSettings();
    // Inactive, so the name is shown but can't be chosen; the version row below works the same
    // way.
    menu.addItem ((int) SettingsMenuItem::userName, app.username, false);

    menu.addSeparator();
    menu.addItem ((int) SettingsMenuItem::version, TRANS ("Version") + " " VORNORVEL_VERSION_STRING, false);
    menu.addSubMenu (TRANS ("Language"), languageMenu, true);
    return menu;
}

void MainComponent::showPopupMenu()
{
    // The menu closes if the page goes while it is open; a choice made then reaches
    // nothing.
    buildSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (*this),
                                       [page = juce::Component::SafePointer<MainComponent> (this)] (int id)
                                       {
                                           if (page != nullptr)
                                               page->handleMenuResult (id);
                                       });
}

void MainComponent::handleMenuResult (int id)
{
    switch (id)
    {
        case (int) SettingsMenuItem::account:    WebPages::openWebPage (WebPages::sitePage ("/login")); return;
        case (int) SettingsMenuItem::buyCredits: WebPages::openWebPage (WebPages::sitePage ("/orvel#plans")); return;
        case (int) SettingsMenuItem::community:  WebPages::openWebPage (WebPages::communityInvite()); return;
        case (int) SettingsMenuItem::feedback:
        case (int) SettingsMenuItem::support:    WebPages::openWebPage (WebPages::sitePage ("/contact")); return;
        case (int) SettingsMenuItem::userManual: WebPages::openWebPage (WebPages::sitePage ("/orvel-manual.pdf")); return;

        case (int) SettingsMenuItem::logout:
            // Does nothing unless a callback has been set. The method returns straight after it
            // and touches nothing more of the page.
            if (onLogout)
                onLogout();
            return;

        default:
            break;
    }

    // Ids that matched no case may be a language row. JUCE reports 0 for a menu closed without a
    // choice, which matches no language: with a positive firstLanguage the row comes out negative
    // and the range check drops it.
    const auto row = id - (int) SettingsMenuItem::firstLanguage;

    if (row >= 0 && row < (int) languages.size())
        processor.app.setLanguage (languages[(size_t) row].code);
}

//==============================================================================
void MainComponent::onChordBankChanged (std::shared_ptr<orvel::ChordBank> bank)
{
    inputKeyboard.setChordBank (bank);
    outputKeyboard.setChordBank (bank);

    // The text names a chord of the bank that is going.
    showTransposeText ({});
    modifyArea.setError (false, {});
    bankNameLabel.setText (bank != nullptr ? bank->name : juce::String(), juce::dontSendNotification);

    // Rare: the whole page is repainted, the modify area's error line that goes included.
    selectedChord = nullptr;
    // Released only after selectedChord is cleared, since this reference is what keeps that chord
    // alive.
    selectedBank.reset();
    repaint();
}

// A press selects the key's chord and updates the name, transposition and favourite button; a key
// without a chord changes nothing. A release clears the name alone, so the selected chord can
// still be marked as a favourite after the key is up.
void MainComponent::onInputNote (uint8_t key, bool down)
{
    if (down)
    {
        auto bank = processor.getCurrentBank();

        if (auto* chord = bank != nullptr ? bank->chordForNote (key) : nullptr)
        {
            // Holding the bank keeps the raw chord pointer valid even if the processor moves on to
            // another bank. Moving the shared pointer doesn't move the bank, so chord still points
            // into it.
            selectedBank = std::move (bank);
            selectedChord = chord;
            chordNameLabel.setText (chord->name, juce::dontSendNotification);
            updateTransposeLabel (*chord);
            updateFavoriteButton (*chord);
        }
    }
    else
    {
        chordNameLabel.setText ({}, juce::dontSendNotification);
    }
}

void MainComponent::readPlayerState()
{
    auto& player = processor.player;
    // Read once, so that the checks and the call below all speak of the same key.
    const int last = player.lastTrigger.load();
    const auto bank = processor.getCurrentBank();

    // The chord is checked here as well as in onInputNote(), which ignores a press without one and
    // would leave an outdated name on show. Otherwise a release is played out; its key isn't used,
    // so 0 will do.
    if (last >= 0 && player.isKeyDown ((uint8_t) last) && bank != nullptr && bank->chordForNote ((uint8_t) last) != nullptr)
        onInputNote ((uint8_t) last, true);
    else
        onInputNote (0, false);
}

// A chord named "Am" shows as "Am" at 0, "Am (+2)" at 2 and "Am (-3)" at -3, where the number
// brings its own minus sign.
void MainComponent::updateTransposeLabel (const Chord& chord)
{
    auto text = chord.name;
    const int transpose = chord.transpose;

    if (transpose != 0)
        text << " (" << (transpose > 0 ? "+" : "") << transpose << ")";

    showTransposeText (text);
}

void MainComponent::showTransposeText (const juce::String& text)
{
    // The label repaints itself when its text changes; its bounds do not follow it.
    if (text != transposeLabel.getText())
        transposeLabel.setTextAndMeasure (text);
}

void MainComponent::updateFavoriteButton (const Chord& chord)
{
    const bool favourite = chord.favorited;
    // set() returns true when the stored value changed. That matters if both texts read the same
    // in some language: the text then triggers no repaint, and the last branch does it instead.
    const bool lookChanged = favoriteButton.getProperties().set (LookProperties::active(), favourite);

    // The button repaints itself when its text changes; its width follows the text.
    const auto text = favourite ? TRANS ("Unfavorite chord") : TRANS ("Favorite chord");

    if (text != favoriteButton.getButtonText())
    {
        const auto widthBefore = favoriteButton.textWidth;
        favoriteButton.setTextAndMeasure (text);

        if (favoriteButton.textWidth != widthBefore)
            placeFavoriteButton();
    }
    else if (lookChanged)
    {
        favoriteButton.repaint();
    }
}

//==============================================================================
Chord* MainComponent::chordUnderLastTrigger (std::shared_ptr<orvel::ChordBank>& bank)
{
    // Fills the caller's bank pointer along with the result. The caller must keep it for as long
    // as it uses the chord, which the bank owns.
    const int key = processor.player.lastTrigger.load();

    // Checked before the cast to a byte, which would turn -1 into 255.
    if (key < 0 || key > 127)
        return nullptr;

    bank = processor.player.getChordBank();
    return bank != nullptr ? bank->chordForNote ((uint8_t) key) : nullptr;
}

// Works on the chord of the last trigger key, whether or not that key is still down, and not on
// selectedChord. Without a trigger, a bank or a chord it does nothing.
void MainComponent::transposeLastChord (int step, bool reset)
{
    std::shared_ptr<orvel::ChordBank> bank;
    auto* chord = chordUnderLastTrigger (bank);

    if (chord == nullptr)
        return;

    // The stored value is one signed byte: it stops at either end instead of wrapping
    // round to the other.
    const int transposed = reset ? 0 : juce::jlimit ((int) std::numeric_limits<int8_t>::min(),
                                                     (int) std::numeric_limits<int8_t>::max(),
                                                     (int) chord->transpose + step);
    // A transposition is kept with the chord in the settings file, like a favourite mark.
    if (transposed != (int) chord->transpose)
    {
        chord->transpose = (int8_t) transposed;
        processor.app.dirty = true;
    }

    // Runs even when the value stayed the same: after a bank change has emptied the label, a reset
    // of an untransposed chord still brings its name back.
    updateTransposeLabel (*chord);
}

// Acts on the chord chosen by the last press that found one. A bank change clears it, and the
// button then does nothing until the next such press.
void MainComponent::toggleFavorite()
{
    if (selectedChord == nullptr)
        return;

    selectedChord->favorited = ! selectedChord->favorited;
    processor.app.dirty = true;
    updateFavoriteButton (*selectedChord);
    // The keyboard shares the bank but isn't told that a chord in it changed.
    inputKeyboard.repaint();
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    // Must cover every pixel with a solid colour, as the page declares itself opaque.
    g.fillAll (juce::Colour (0xff000000));
}

// Its width follows its text: placed again when the text changes.
void MainComponent::placeFavoriteButton()
{
    // The text plus 51 pixels, centred on the page: a text 101 wide on a page 800 wide gives a
    // button 152 wide at x 324.
    const auto w = favoriteButton.textWidth + 51;
    favoriteButton.setBounds (getWidth() / 2 - w / 2, 492, w, 33);
}

// The rows have fixed tops and stretch sideways with the page. The height only caps the header and
// the shorter bands; from 110 up, just the footer and an open overlay follow it.
void MainComponent::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    // Header.
    const auto h = juce::jmin (H, 55);
    updateButton.setBounds (160, h / 2 - 8, updateButton.textWidth + 22, 28);
    // Ends 20 pixels from the page's right edge whatever the text's width. It is placed before the
    // credits display, which ends where this button begins.
    settingsButton.setBounds (W - settingsButton.textWidth - 66, h / 2 - 3, settingsButton.textWidth + 46, 20);

    const auto c = creditsDisplay.getNeededWidth();
    creditsDisplay.setBounds (settingsButton.getX() - c, h / 2 - 8, c, 28);

    // Velocity and strum.
    const auto I = juce::jmax (W - 50, 0);
    const auto G = juce::jmin (I, (I - 10) / 2);
    const auto S = juce::jmax (I - G - 10, 0);

    velocityGroup.setBounds (25, 65, G, 122);
    velocityLabel.setBounds (velocityGroup.getX(), velocityGroup.getY() + 10, velocityGroup.getWidth(), 20);
    strumGroup.setBounds (G + 35, 65, S, 122);
    strumLabel.setBounds (strumGroup.getX(), strumGroup.getY() + 10, strumGroup.getWidth(), 20);

    // Half the room left beside a block 220 wide. With G = 420 it is 100, so the knobs span 162 to
    // 227 and 244 to 309, either side of the group's middle at 235.
    const auto o1 = (G - 220) / 2;
    velocityLevelSlider.setBounds (o1 + 62, 93, 65, 65);
    velocityHumanizeSlider.setBounds (o1 + 144, 93, 65, 65);

    // The same for the strum group, whose left edge at G + 35 is already in the offsets. With G
    // and S at 420, the spread knob spans 632 to 697, about the group's middle at 665.
    const auto o2 = (S - 220) / 2;
    directionSelector.setBounds (G + 51 + o2, 107, 38, 38);
    strumSpreadSlider.setBounds (G + 112 + o2, 93, 65, 65);
    strumHumanizeSlider.setBounds (G + 193 + o2, 93, 65, 65);

    const auto placeCaption = [] (OrvelLabel& label, int centreX, int centreY)
    {
        label.setBounds (FILE_LOCAL::centredOn (label.textWidth + 5, 20, centreX, centreY));
    };

    const auto below = [&placeCaption] (OrvelLabel& label, const juce::Component& knob)
    {
        placeCaption (label, knob.getX() + knob.getWidth() / 2, knob.getBottom() + 10);
    };

    below (levelLabel, velocityLevelSlider);
    below (velocityHumanizeLabel, velocityHumanizeSlider);
    below (spreadLabel, strumSpreadSlider);
    below (strumHumanizeLabel, strumHumanizeSlider);
    // Takes its height from the spread knob, not from the selector, which ends at 145 instead of
    // 158. Using below() would set this caption 13 pixels higher than the others in its row.
    placeCaption (directionLabel, directionSelector.getX() + directionSelector.getWidth() / 2, strumSpreadSlider.getBottom() + 10);

    // Output.
    outputLabel.setBounds (10, 10, outputLabel.textWidth + 5, 20);
    // Relative to outputGroup, the label's parent. The keyboard is a child of the page, so its
    // bounds are in page coordinates, and so it goes for the input row.
    chordNameLabel.setBounds ((I - 100) / 2, 10, 100, 20);
    outputGroup.setBounds (25, 197, I, juce::jmax (juce::jmin (H, 110), 0));
    outputKeyboard.setBounds (35, 237, W - 70, 60);

    // Transposition.
    const auto transposeHeight = juce::jmax (juce::jmin (H, 47), 0);
    transposeGroup.setBounds (25, 317, I, transposeHeight);

    const auto centre = W / 2;
    // Half the band's height, 23 on a page of normal size, which puts the arrows' centres at 341
    // in a band from 317 to 364.
    const auto m = juce::jmin (H, 47) / 2;
    transposeLeftButton.setBounds (FILE_LOCAL::centredOn (20, 20, centre - 15, m + 318));
    transposeRightButton.setBounds (FILE_LOCAL::centredOn (20, 20, centre + 15, m + 318));
    transposeTitleLabel.setBounds (centre - (transposeTitleLabel.textWidth + 5) - 35, m + 307, transposeTitleLabel.textWidth + 5, 20);
    transposeLabel.setBounds (centre + 35, m + 307, 150, 20);

    // Measured here because this button's text was set without storing a width. Rounding up keeps
    // a fraction of a pixel from cutting the text.
    const auto r = (int) std::ceil (juce::Font (FILE_LOCAL::labelFontHeight).getStringWidthFloat (resetButton.getButtonText())) + 10;
    resetButton.setBounds (transposeGroup.getRight() - r - 20, m + 307, r, 16);

    // Input.
    inputLabel.setBounds (10, 10, inputLabel.textWidth + 5, 20);
    bankNameLabel.setBounds ((I - 400) / 2, 8, 400, 25);
    chordLibraryButton.setBounds (I - chordLibraryButton.textWidth - 46, 8, chordLibraryButton.textWidth + 36, 25);
    inputGroup.setBounds (25, 374, I, juce::jmax (juce::jmin (H, 110), 0));
    inputKeyboard.setBounds (35, 414, W - 70, 60);

    // Below the keyboards.
    placeFavoriteButton();
    modifyArea.setBounds (25, 533, W - 50, 117);
    startSessionStrip.setBounds (0, 658, W, 40);

    // The strip above ends at 698, so a page needs a height of at least 728 to keep the footer
    // clear of it.
    const auto footerHeight = juce::jmin (H, 30);
    footer.setBounds (0, H - footerHeight, W, footerHeight);

    // A popup shown before the page had its size (the update notice of a page being
    // built) covers the page as it is now.
    if (overlay.getParentComponent() == this)
        overlay.setBounds (getLocalBounds());
}

void MainComponent::focusOfChildComponentChanged (FocusChangeType)
{
    // The popups on this page, its own and the modify area's, keep the keys.
    OverlayComponent::pageFocusChanged (*this);
}
