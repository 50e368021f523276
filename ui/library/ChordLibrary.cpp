/*
 * Fills the chord library popup from two sources, the generation history and the stored packs, and
 * turns a row click into a bank choice. The constructor builds the history rows once; pack rows
 * are built anew each time a grid tile reports its pack id. Each row remembers positions in the
 * application's lists rather than the bank itself, hands them to the processor and then closes the
 * popup. The tabs swap two containers in and out of the component, while the pack container also
 * swaps its content between the grid and a pack's rows.
 */
#include "ChordLibrary.h"
#include "ui/look/CustomLookAndFeel.h"
#include "VornOrvelResources.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

namespace orvel
{

namespace
{
namespace FILE_LOCAL
{
    constexpr int rowHeight = 40;
    constexpr int listWidth = 800;
    constexpr int gridHeight = 504;
    constexpr int scrollBarThickness = 10;
    const juce::Colour backgroundColour (0xff1a1a1a);

    // The viewport is told not to own the viewed component: the lists and the grid are members of
    // ChordLibrary, and swapping an owned one out would delete it.
    void prepare (CustomViewportContainer& container, juce::Component& viewed)
    {
        container.viewport.setViewedComponent (&viewed, false);
        // Only the vertical bar can appear; the last two flags rule out scrolling in a direction
        // whose bar is not shown.
        container.viewport.setScrollBarsShown (true, false, false, false);
        container.viewport.setScrollBarThickness (scrollBarThickness);
        container.setLookAndFeel (CustomLookAndFeel::getInstance());
    }

    void prepareButton (juce::Button& button, const juce::String& componentId)
    {
        auto* customLookAndFeel = CustomLookAndFeel::getInstance();

        // getLookAndFeel also answers with an inherited or default look, so the look is set only
        // when the button does not already resolve to this one.
        if (&button.getLookAndFeel() != customLookAndFeel)
            button.setLookAndFeel (customLookAndFeel);

        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setComponentID (componentId);
    }
}
}

ChordLibrary::ChordLibrary (VornorvelAudioProcessor& p)
    : tabHandler ([this] (juce::Button* button) { selectTab (button); }),
      processor (p),
      packTab ("velmar-tab", VornOrvelResources::velmartabbutton_png, (size_t) VornOrvelResources::velmartabbutton_pngSize),
      generatedTab ("generated-tab", juce::DrawableButton::ImageFitted),
      packGrid (p.app),
      backToPacksButton ({}, juce::DrawableButton::ImageFitted),
      logo (juce::Drawable::createFromImageData (VornOrvelResources::orvellogo_svg, VornOrvelResources::orvellogo_svgSize))
{
    // The logo is null when the SVG data cannot be read; the popup then goes without it. Its
    // transform is fixed here, so resized does not place it.
    if (logo != nullptr)
    {
        addAndMakeVisible (*logo);
        logo->setTransformToFit ({ 27.0f, 15.0f, 102.0f, 34.0f }, juce::RectanglePlacement::centred);
    }

    backToPacksButton.setButtonText (TRANS ("Back to Packs"));
    FILE_LOCAL::prepareButton (backToPacksButton, "backButton");
    backToPacksButton.onClick = [this]
    {
        showPackGrid();
        resized();
    };

    FILE_LOCAL::prepareButton (packTab, "velmarButton");
    // Matches the container added at the end of the constructor; historyContainer becomes a child
    // only when selectTab picks it.
    packTab.getProperties().set ("active", true);
    addAndMakeVisible (packTab);

    generatedTab.setButtonText (TRANS ("Generated Chords"));
    FILE_LOCAL::prepareButton (generatedTab, "generatedChordsButton");
    addAndMakeVisible (generatedTab);

    packTab.addListener (&tabHandler);
    generatedTab.addListener (&tabHandler);

    // Comes before the sizes below, since the list's height follows from the row count: 3 rows
    // give 120.
    loadHistoryRows();

    // The list's width is provisional, as resized sets it from the container; the grid keeps 800
    // by 504.
    historyList.setSize (FILE_LOCAL::listWidth, FILE_LOCAL::rowHeight * (int) historyRows.size());
    packGrid.setSize (FILE_LOCAL::listWidth, FILE_LOCAL::gridHeight);
    packGrid.onPackSelected = [this] (juce::String packId) { packSelected (packId); };

    FILE_LOCAL::prepare (packContainer, packGrid);
    FILE_LOCAL::prepare (historyContainer, historyList);

    addAndMakeVisible (packContainer);
    addAndMakeVisible (footer);
}

ChordLibrary::~ChordLibrary()
{
    packTab.removeListener (&tabHandler);
    generatedTab.removeListener (&tabHandler);
}

//==============================================================================
void ChordLibrary::close()
{
    if (onClose)
        onClose();
}

void ChordLibrary::loadHistoryRows()
{
    // The settings are loaded before listLock is taken, and the lock covers only the copy, so that
    // no component is built while it is held.
    auto& app = processor.app;
    app.loadSettings();

    // The list does not own its rows; historyRows does, and clearing it deletes them.
    historyList.removeAllChildren();
    historyRows.clear();

    std::vector<ChordBankResponse> history;

    {
        const juce::ScopedLock sl (app.listLock);
        history = app.chordBankHistory;
    }

    for (size_t i = 0; i < history.size(); ++i)
    {
        const auto& entry = history[i];

        // Skipped entries still count in the index: a history of good, failed, good gives two rows
        // that select 0 and 2.
        if (entry.statusCode != ChordBankStatus::ok || entry.bank == nullptr)
            continue;

        // The entry's position in the whole history, failed entries included.
        const auto index = (uint64_t) i;
        auto row = std::make_unique<ChordLibraryRow> (entry.bank->name, [this, index]
        {
            processor.selectHistoryBank (index);
            close();
        });

        historyList.addAndMakeVisible (*row);
        historyRows.push_back (std::move (row));
    }
}

void ChordLibrary::loadPackRows (const juce::String& packId)
{
    packRowsList.removeAllChildren();
    packRows.clear();

    auto& app = processor.app;
    std::vector<ChordPack> packs;

    {
        const juce::ScopedLock sl (app.listLock);
        packs = app.chordPacks;
    }

    // The bound keeps the cast to uint16_t below exact: 65535 is the last position a row can
    // carry.
    for (size_t p = 0; p < packs.size() && p <= 0xffff; ++p)
    {
        const auto& pack = packs[p];

        if (pack.packId != packId)
            continue;

        // Added only once a pack matches, after removeAllChildren took it out. If several packs
        // share the id, adding it again leaves it a single child and their rows form one list.
        packRowsList.addAndMakeVisible (backToPacksButton);

        for (size_t b = 0; b < pack.chord_banks.size(); ++b)
        {
            const auto packIndex = (uint16_t) p;
            const auto listIndex = (uint64_t) b;
            // The positions are captured by value because the local copy of the packs is gone by
            // the time the row is clicked. close comes last, as onClose is the owner's code and
            // may end the popup.
            auto row = std::make_unique<ChordLibraryRow> (pack.name + " - " + pack.chord_banks[b].name, [this, packIndex, listIndex]
            {
                processor.selectPackBank (packIndex, listIndex);
                close();
            });

            packRowsList.addAndMakeVisible (*row);
            packRows.push_back (std::move (row));
        }
    }
}

void ChordLibrary::showPackGrid()
{
    packContainer.viewport.setViewedComponent (&packGrid, false);
}

// Runs inside a tile's click: the grid is only taken out of the view, not deleted, so the tile
// outlives its own callback. The extra row in the height is for the back button, so 3 lists give
// 160.
void ChordLibrary::packSelected (const juce::String& packId)
{
    loadPackRows (packId);
    packRowsList.setSize (FILE_LOCAL::listWidth, FILE_LOCAL::rowHeight * ((int) packRows.size() + 1));
    packContainer.viewport.setViewedComponent (&packRowsList, false);
    resized();
}

// A null or unknown button leaves the shown container as it is, with neither tab active if null.
// Clicking the pack tab while a pack's rows show leads back to the grid.
void ChordLibrary::selectTab (juce::Button* button)
{
    packTab.getProperties().set ("active", false);
    generatedTab.getProperties().set ("active", false);

    if (button != nullptr)
        button->getProperties().set ("active", true);

    if (button == &packTab)
    {
        removeChildComponent (&historyContainer);
        showPackGrid();
        addAndMakeVisible (packContainer);
    }
    else if (button == &generatedTab)
    {
        removeChildComponent (&packContainer);
        addAndMakeVisible (historyContainer);
    }

    repaint();
}

//==============================================================================
void ChordLibrary::paint (juce::Graphics& g)
{
    g.fillAll (FILE_LOCAL::backgroundColour);
}

void ChordLibrary::resized()
{
    const int w = getWidth(), h = getHeight();

    generatedTab.setBounds (20, 65, 200, 85);
    packTab.setBounds (230, 65, 200, 85);

    // Both containers are laid out, even the one that is not a child at the moment, so selectTab
    // needs no layout of its own.
    packContainer.setBounds (20, 163, w - 40, h - 206);
    historyContainer.setBounds (20, 163, w - 40, h - 213);

    // Needs the container's new width. At a width of 840 the container is 800 wide and its
    // viewport 780; the rows, 40 narrower than the list, take 760 and stay clear of the 10 pixel
    // scroll bar.
    packRowsList.setSize (packContainer.getWidth(), FILE_LOCAL::rowHeight * ((int) packRows.size() + 1));
    // The height must be set before the scroll that uses it: 20 rows are 800 high, so a view of
    // 300 scrolls to 500. Fewer rows than fill the view give a negative target, which the viewport
    // limits to 0.
    historyList.setSize (historyContainer.getWidth(), FILE_LOCAL::rowHeight * (int) historyRows.size());

    // The newest rows show.
    historyContainer.scrollTo (historyList.getHeight() - historyContainer.viewport.getViewHeight());

    const int packRowWidth = packRowsList.getWidth() - 40;
    backToPacksButton.setBounds (0, 0, packRowWidth, FILE_LOCAL::rowHeight);

    // Row 0 starts at 40, below the back button, and row 2 at 120.
    for (size_t k = 0; k < packRows.size(); ++k)
        packRows[k]->setBounds (0, FILE_LOCAL::rowHeight + FILE_LOCAL::rowHeight * (int) k, packRowWidth, FILE_LOCAL::rowHeight);

    for (size_t k = 0; k < historyRows.size(); ++k)
        historyRows[k]->setBounds (0, FILE_LOCAL::rowHeight * (int) k, historyList.getWidth() - 40, FILE_LOCAL::rowHeight);

    footer.setBounds (0, h - 30, w, 30);
}

} // namespace orvel
