#pragma once

#include "ui/widgets/ButtonHandler.h"
#include "ChordLibraryRow.h"
#include "ChordPacksGrid.h"
#include "CustomViewportContainer.h"
#include "ui/widgets/FooterComponent.h"
#include "ImageButton.h"
#include "ui/popups/PopupComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class VornorvelAudioProcessor;

namespace orvel
{

// The chord library popup: the bank to play, picked from the successful entries of the
// generation history (the Generated Chords tab) or from the lists of a downloaded chord
// pack (the pack tab: the pack grid, then the chosen pack's lists under Back to Packs).
// A row click makes its bank the processor's current bank and closes the popup. The
// lists show the application's state at the time they are built. Message thread.
class ChordLibrary : public PopupComponent
{
public:
    explicit ChordLibrary (VornorvelAudioProcessor& processor);
    ~ChordLibrary() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Rebuild the rows of the history, or of the stored packs that carry the id.
    void loadHistoryRows();
    void loadPackRows (const juce::String& packId);

    // Makes the clicked tab the active one and shows its list.
    void selectTab (juce::Button* button);

    ButtonHandler tabHandler;
    VornorvelAudioProcessor& processor;
    ImageButton packTab;
    juce::DrawableButton generatedTab;
    CustomViewportContainer packContainer;
    ChordPacksGrid packGrid;
    CustomViewportContainer historyContainer;
    juce::Component packRowsList;
    juce::Component historyList;
    std::vector<std::unique_ptr<ChordLibraryRow>> packRows;
    std::vector<std::unique_ptr<ChordLibraryRow>> historyRows;
    juce::DrawableButton backToPacksButton;
    std::unique_ptr<juce::Drawable> logo;
    FooterComponent footer;

private:
    void showPackGrid();
    void packSelected (const juce::String& packId);
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordLibrary)
};

} // namespace orvel
