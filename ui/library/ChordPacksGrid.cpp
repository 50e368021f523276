/*
 * Lays out a fixed table of packs as cover tiles with titles and reports the clicked one by id.
 * The table's index ties everything together: entry i supplies titles[i] and tiles[i], and resized
 * derives their place from i. Refresh only starts the application's pack download; the
 * packsUpdated subscription then runs the layout again, while the tiles themselves stay the same.
 */
#include "ChordPacksGrid.h"
#include "ui/look/CustomLookAndFeel.h"
#include "VornOrvelResources.h"
#include "core/app/OrvelApp.h"

namespace orvel
{

namespace
{
namespace FILE_LOCAL
{
    // The order here is the order on screen. The array is sized by numPacks, so that constant must
    // change with the entries: a shorter table would leave null strings for the constructor to
    // read. ChordLibrary compares packId with the ids of the stored packs, so the two must match
    // exactly.
    const ChordPacksGrid::Pack packs[ChordPacksGrid::numPacks] {
        { "velmar_5_korrin",    "velmarButton-5",          "velmar-5",           "Velmar Korrin",      VornOrvelResources::VelmarKorrin_png,     VornOrvelResources::VelmarKorrin_pngSize },
        { "velmar_4_sirel",     "velmarButton-4-sirel",    "velmar-4-sirel",     "Velmar 4 Sirel",     VornOrvelResources::Velmar4Sirel_png,     VornOrvelResources::Velmar4Sirel_pngSize },
        { "velmar_4_taven",     "velmarButton-4-taven",    "velmar-4-taven",     "Velmar 4 Taven",     VornOrvelResources::Velmar4Taven_png,     VornOrvelResources::Velmar4Taven_pngSize },
        { "velmar_3",           "velmarButton-3",          "velmar-3",           "Velmar 3",           VornOrvelResources::Velmar3_png,          VornOrvelResources::Velmar3_pngSize },
        { "velmar_2",           "velmarButton-2",          "velmar-2",           "Velmar 2",           VornOrvelResources::Velmar2_png,          VornOrvelResources::Velmar2_pngSize },
        { "velmar_1",           "velmarButton-1",          "velmar-1",           "Velmar 1",           VornOrvelResources::Velmar1_png,          VornOrvelResources::Velmar1_pngSize },
        { "velmar_drelm_vossa", "velmarButton-DrelmVossa", "velmar-drelm-vossa", "Velmar Drelm Vossa", VornOrvelResources::VelmarDrelmVossa_png, VornOrvelResources::VelmarDrelmVossa_pngSize },
    };

    // Four tiles with gaps of 20 end at 20 + 3 * 187 + 167 = 748, within the 800 that ChordLibrary
    // gives the grid.
    constexpr int tileSize = 167;
    constexpr int titleHeight = 25;
    constexpr int columns = 4;
    constexpr float titleFontHeight = 19.0f;
}
}

// An index out of range gives the nearest entry: -1 the first, 7 the last.
const ChordPacksGrid::Pack& ChordPacksGrid::pack (int index)
{
    return FILE_LOCAL::packs[juce::jlimit (0, numPacks - 1, index)];
}

ChordPacksGrid::ChordPacksGrid()
    : ChordPacksGrid (OrvelApp::getInstance())
{
}

ChordPacksGrid::ChordPacksGrid (OrvelApp& application)
    : app (application)
{
    // Installs the window's typeface before the titles' fonts are made.
    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    refreshButton.setTextAndMeasure (TRANS ("Refresh"));
    refreshButton.getProperties().set ("button-kind", "text");
    refreshButton.getProperties().set ("icon-name", "refresh");
    refreshButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    refreshButton.setLookAndFeel (customLookAndFeel);
    refreshButton.onClick = [this] { app.loadPacks(); };
    addAndMakeVisible (refreshButton);

    // The bool is ignored: each update lays the grid out again, whatever it says.
    packsListener = app.packsUpdated.subscribe ([this] (bool) { resized(); });

    for (int i = 0; i < numPacks; ++i)
    {
        titles[i].setText (FILE_LOCAL::packs[i].title, juce::dontSendNotification);
        titles[i].setFont (juce::Font (FILE_LOCAL::titleFontHeight));
        addAndMakeVisible (titles[i]);
    }

    // Walks the table in the same order as the titles above, which keeps tiles[i] and titles[i] a
    // pair.
    for (const auto& p : FILE_LOCAL::packs)
    {
        auto tile = std::make_unique<ImageButton> (p.componentName, p.cover, (size_t) p.coverSize);
        tile->setLookAndFeel (customLookAndFeel);
        tile->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        tile->setComponentID (p.componentId);

        const juce::String id (p.packId);
        // onPackSelected is looked up at the click, so the owner can set it after construction, as
        // ChordLibrary does; while it is empty a click does nothing.
        tile->onClick = [this, id]
        {
            if (onPackSelected)
                onPackSelected (id);
        };

        addAndMakeVisible (*tile);
        tiles.push_back (std::move (tile));
    }
}

// Detaches the buttons from the shared look-and-feel before they are destroyed.
ChordPacksGrid::~ChordPacksGrid()
{
    refreshButton.setLookAndFeel (nullptr);

    for (auto& tile : tiles)
        tile->setLookAndFeel (nullptr);
}

void ChordPacksGrid::resized()
{
    const int rw = refreshButton.textWidth;
    // The right edge stays 50 from the grid's edge whatever the text's width: at 800 with a text
    // of 60, x is 654 and the width 96, ending at 750.
    refreshButton.setBounds (getWidth() - rw - 86, 2, rw + 36, 25);

    for (int i = 0; i < (int) tiles.size(); ++i)
    {
        const int x = 20 + (i % FILE_LOCAL::columns) * (FILE_LOCAL::tileSize + 20);
        // Knows two rows only: tile 5 lands at (207, 277), but a ninth tile would land on tile 4.
        // The 75 between the rows holds the title, which takes 5 to 30 below its tile.
        const int y = i < FILE_LOCAL::columns ? 35 : 35 + FILE_LOCAL::tileSize + 75;

        tiles[(size_t) i]->setBounds (x, y, FILE_LOCAL::tileSize, FILE_LOCAL::tileSize);
        titles[i].setBounds (x, y + FILE_LOCAL::tileSize + 5, FILE_LOCAL::tileSize, FILE_LOCAL::titleHeight);
    }
}

} // namespace orvel
