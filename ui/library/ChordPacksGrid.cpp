#include "ChordPacksGrid.h"
#include "ui/look/CustomLookAndFeel.h"
#include "VornOrvelResources.h"
#include "core/app/OrvelApp.h"

namespace orvel
{

namespace
{
    using namespace VornOrvelResources;

    const ChordPacksGrid::Pack packs[ChordPacksGrid::numPacks] {
        { "velmar_5_korrin",    "velmarButton-5",          "velmar-5",           "Velmar Korrin",      VelmarKorrin_png,     VelmarKorrin_pngSize },
        { "velmar_4_sirel",     "velmarButton-4-sirel",    "velmar-4-sirel",     "Velmar 4 Sirel",     Velmar4Sirel_png,     Velmar4Sirel_pngSize },
        { "velmar_4_taven",     "velmarButton-4-taven",    "velmar-4-taven",     "Velmar 4 Taven",     Velmar4Taven_png,     Velmar4Taven_pngSize },
        { "velmar_3",           "velmarButton-3",          "velmar-3",           "Velmar 3",           Velmar3_png,          Velmar3_pngSize },
        { "velmar_2",           "velmarButton-2",          "velmar-2",           "Velmar 2",           Velmar2_png,          Velmar2_pngSize },
        { "velmar_1",           "velmarButton-1",          "velmar-1",           "Velmar 1",           Velmar1_png,          Velmar1_pngSize },
        { "velmar_drelm_vossa", "velmarButton-DrelmVossa", "velmar-drelm-vossa", "Velmar Drelm Vossa", VelmarDrelmVossa_png, VelmarDrelmVossa_pngSize },
    };

    constexpr int tileSize = 167;
    constexpr int titleHeight = 25;
    constexpr int columns = 4;
    constexpr float titleFontHeight = 19.0f;
}

const ChordPacksGrid::Pack& ChordPacksGrid::pack (int index)
{
    return packs[juce::jlimit (0, numPacks - 1, index)];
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

    packsListener = app.packsUpdated.subscribe ([this] (bool) { resized(); });

    for (int i = 0; i < numPacks; ++i)
    {
        titles[i].setText (packs[i].title, juce::dontSendNotification);
        titles[i].setFont (juce::Font (titleFontHeight));
        addAndMakeVisible (titles[i]);
    }

    for (const auto& p : packs)
    {
        auto tile = std::make_unique<ImageButton> (p.componentName, p.cover, (size_t) p.coverSize);
        tile->setLookAndFeel (customLookAndFeel);
        tile->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        tile->setComponentID (p.componentId);

        const juce::String id (p.packId);
        tile->onClick = [this, id]
        {
            if (onPackSelected)
                onPackSelected (id);
        };

        addAndMakeVisible (*tile);
        tiles.push_back (std::move (tile));
    }
}

ChordPacksGrid::~ChordPacksGrid()
{
    refreshButton.setLookAndFeel (nullptr);

    for (auto& tile : tiles)
        tile->setLookAndFeel (nullptr);
}

void ChordPacksGrid::resized()
{
    const int rw = refreshButton.textWidth;
    refreshButton.setBounds (getWidth() - rw - 86, 2, rw + 36, 25);

    for (int i = 0; i < (int) tiles.size(); ++i)
    {
        const int x = 20 + (i % columns) * (tileSize + 20);
        const int y = i < columns ? 35 : 35 + tileSize + 75;

        tiles[(size_t) i]->setBounds (x, y, tileSize, tileSize);
        titles[i].setBounds (x, y + tileSize + 5, tileSize, titleHeight);
    }
}

} // namespace orvel
