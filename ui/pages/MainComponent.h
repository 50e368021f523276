#pragma once

#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/CreditsComponent.h"
#include "ui/keyboard/CustomMidiKeyboardComponent.h"
#include "ui/widgets/DirectionComponent.h"
#include "ui/widgets/FooterComponent.h"
#include "ui/keyboard/Keyboard2Listener.h"
#include "ModifyChordsComponent.h"
#include "ui/widgets/OrvelDrawableButton.h"
#include "ui/widgets/OrvelLabel.h"
#include "ui/widgets/OrvelTextButton.h"
#include "ui/popups/OverlayComponent.h"
#include "ui/widgets/StartSessionComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VornorvelAudioProcessor;
struct Chord;

// The result ids of the settings menu.
enum class SettingsMenuItem : int
{
    account       = 1,
    buyCredits    = 2,
    community     = 3,
    feedback      = 4,
    support       = 5,
    userManual    = 6,
    logout        = 7,
    userName      = 8,
    version       = 9,
    firstLanguage = 100   // + the row of the language table
};

// The main performance page: the header (update notice, credit balance, settings menu),
// the velocity and strum controls, the output keyboard with the name of the chord being
// played, the transposition row, the input keyboard with the bank name and the chord
// library button, the favourite button, the modify area, the start-session strip and
// the footer. It follows the processor's bank changes and trigger keys and opens the
// overlay popups over itself.
//
// The editor builds it when the window opens and keeps it for the window's life. Its
// captions are translated then; the settings menu and the popups are built at each
// showing and follow the language in force.
class MainComponent : public juce::Component
{
public:
    explicit MainComponent (VornorvelAudioProcessor& processor);
    ~MainComponent() override;

    // Shows popup p over the whole page; a popup already shown is replaced.
    void showOverlay (Popup p);

    // Builds the settings menu and shows it at the mouse; returns at once.
    void showPopupMenu();

    // The settings menu as it stands now: its texts in the language in force and the
    // stored user name.
    juce::PopupMenu buildSettingsMenu();

    // Acts on the id chosen in the settings menu (0: dismissed).
    void handleMenuResult (int id);

    void handleButtonClick (juce::Button* button);

    void onChordBankChanged (std::shared_ptr<orvel::ChordBank> bank);
    void onInputNote (uint8_t key, bool down);

    // The chord's name with its transposition in brackets ("Cmaj7 (+2)").
    void updateTransposeLabel (const Chord& chord);

    // The favourite button's state and text for the chord.
    void updateFavoriteButton (const Chord& chord);

    void paint (juce::Graphics&) override;
    void resized() override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    CustomMidiKeyboardComponent outputKeyboard;
    CustomMidiKeyboardComponent inputKeyboard;
    VornorvelAudioProcessor& processor;

    // The chord the last trigger key selected, and the bank holding it; none until a key
    // that maps a chord is played, and again after every bank change.
    Chord* selectedChord = nullptr;

    std::unique_ptr<juce::Drawable> logo;
    OrvelTextButton updateButton;
    DirectionComponent directionSelector;
    juce::Slider velocityLevelSlider, velocityHumanizeSlider, strumSpreadSlider, strumHumanizeSlider;
    OrvelLabel levelLabel, velocityHumanizeLabel, directionLabel, spreadLabel, strumHumanizeLabel, velocityLabel, strumLabel;
    juce::GroupComponent velocityGroup, strumGroup, transposeGroup;
    OrvelLabel outputLabel;
    juce::Label chordNameLabel;
    juce::GroupComponent outputGroup;
    OrvelLabel inputLabel;
    juce::Label bankNameLabel;
    juce::GroupComponent inputGroup;
    OrvelLabel transposeTitleLabel;
    OrvelLabel transposeLabel;
    juce::TextButton resetButton;
    juce::ArrowButton transposeLeftButton { "transpose_left", 0.5f, juce::Colour (0xffffffff) };
    juce::ArrowButton transposeRightButton { "transpose_right", 0.0f, juce::Colour (0xffffffff) };
    CreditsComponent creditsDisplay;
    OrvelDrawableButton settingsButton;
    OrvelDrawableButton favoriteButton;
    OrvelDrawableButton chordLibraryButton;
    ModifyChordsComponent modifyArea;
    OverlayComponent overlay;
    StartSessionComponent startSessionStrip;
    FooterComponent footer;

    // Set by the editor: signs the user out.
    std::function<void()> onLogout;

private:
    void setUpKnobs();
    void setUpCaptions();
    void checkForUpdate();
    void showUpdate (bool showPopup);

    // The chord under the player's last trigger key in the bank it plays, or nullptr;
    // `bank` keeps that bank alive meanwhile.
    Chord* chordUnderLastTrigger (std::shared_ptr<orvel::ChordBank>& bank);
    void transposeLastChord (int step, bool reset);
    void toggleFavorite();

    // Announcements of the player were lost: show what is held now.
    void readPlayerState();

    // The transposition row's text; repainted only when it changes.
    void showTransposeText (const juce::String& text);
    void placeFavoriteButton();

    std::shared_ptr<orvel::ChordBank> selectedBank;

    std::shared_ptr<int> bankToken, updateToken, languageToken, needMoreCreditsToken, triggerToken, lostToken;
    Keyboard2Listener keyboard2Listener;
    ButtonHandler buttonHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
