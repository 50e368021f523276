/*
 * Checks the grid of chord pack tiles and the picture button that its tiles and the library's pack
 * tab have in common. One table holds the expected ids, names, titles and bounds, and the tests
 * compare it with the grid by index, so both must keep the same order. Layout, texts and drawing
 * are checked on components without a window, while clicks and hovering go through a TestWindow.
 * The refresh tests run the grid on an app with a fake service and follow a click through the
 * requests to the stored packs and the new layout.
 */
#include "core/app/OrvelApp.h"
#include "ui/library/ChordPacksGrid.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/library/ImageButton.h"
#include "VornOrvelResources.h"
#include "support/AppWithFakeService.h"
#include "support/SettingsFixture.h"
#include "support/RequestsEnded.h"
#include "support/TestEnvironment.h"
#include "ui/support/Layout.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour outline (0xffa9c1ff);

    struct Tile
    {
        const char* packId;
        const char* componentId;
        const char* componentName;
        const char* title;
        juce::Rectangle<int> bounds;
    };

    // Four tiles to a row, 167 pixels square and 20 apart: tile i lies at x = 20 + 187 * (i % 4)
    // and y = 35 + 242 * (i / 4). Tile 5 is thus at 207, 277. The pack id is what a click hands
    // over; the component id and name are separate strings and cannot be derived from it by one
    // rule.
    const Tile tiles[] {
        { "velmar_5_korrin",    "velmarButton-5",          "velmar-5",           "Velmar Korrin",      { 20, 35, 167, 167 } },
        { "velmar_4_sirel",     "velmarButton-4-sirel",    "velmar-4-sirel",     "Velmar 4 Sirel",     { 207, 35, 167, 167 } },
        { "velmar_4_taven",     "velmarButton-4-taven",    "velmar-4-taven",     "Velmar 4 Taven",     { 394, 35, 167, 167 } },
        { "velmar_3",           "velmarButton-3",          "velmar-3",           "Velmar 3",           { 581, 35, 167, 167 } },
        { "velmar_2",           "velmarButton-2",          "velmar-2",           "Velmar 2",           { 20, 277, 167, 167 } },
        { "velmar_1",           "velmarButton-1",          "velmar-1",           "Velmar 1",           { 207, 277, 167, 167 } },
        { "velmar_drelm_vossa", "velmarButton-DrelmVossa", "velmar-drelm-vossa", "Velmar Drelm Vossa", { 394, 277, 167, 167 } },
    };

    constexpr const char* idsPath = "/api/packs?id-only=1";
    constexpr const char* fullPath = "/api/packs";


    // The container behind the grid is black.
    std::unique_ptr<PageFrame> gridOnBlack (std::unique_ptr<orvel::ChordPacksGrid> grid)
    {
        auto frame = std::make_unique<PageFrame> (800, 504, juce::Colours::black);
        frame->show (std::move (grid), { 0, 0, 800, 504 });
        return frame;
    }
}

TEST (ChordPacksGrid, TilesTitlesAndRefreshAreLaidOutAsTheTable)
{
    orvel::ChordPacksGrid grid;
    grid.setSize (800, 504);

    // The text width depends on the font and language, so the expected bounds are worked out from
    // it. The right edge stays put, as 800 - rw - 86 + rw + 36 is 750; a longer text makes the
    // button grow to the left.
    const int rw = grid.refreshButton.textWidth;
    EXPECT_GT (rw, 0);

    std::vector<Placement> table { { "Refresh", &grid.refreshButton, { 800 - rw - 86, 2, rw + 36, 25 } } };
    // Stops the test before the loop would index past the end of the tiles.
    ASSERT_EQ (grid.tiles.size(), 7u);

    for (int i = 0; i < 7; ++i)
    {
        const auto& t = tiles[i];
        table.push_back ({ juce::String (t.title) + " tile", grid.tiles[(size_t) i].get(), t.bounds });
        table.push_back ({ juce::String (t.title) + " title", &grid.titles[i],
                           { t.bounds.getX(), t.bounds.getBottom() + 5, 167, 25 } });
    }

    EXPECT_TRUE (placedAsTable (table));
    // The lowest title ends at 277 + 167 + 5 + 25 = 474, inside the grid's height of 504.
    EXPECT_EQ (grid.titles[6].getBottom(), 474);
    EXPECT_EQ (grid.tiles[3]->getRight(), 748);
}

TEST (ChordPacksGrid, TilesCarryTheirIdsNamesAndCoversAndTitlesStayAsWritten)
{
    for (const auto* code : { "en", "de", "hi" })
    {
        SCOPED_TRACE (code);
        const ScopedLanguage language (code);
        orvel::ChordPacksGrid grid;

        EXPECT_EQ (grid.refreshButton.getButtonText(), TRANS ("Refresh"));
        // Shows that German and Hindi have a translation of their own; without one TRANS would
        // return the English key and the line above would pass all the same.
        EXPECT_EQ (grid.refreshButton.getButtonText() == "Refresh", juce::String (code) == "en");
        EXPECT_EQ (grid.refreshButton.getProperties()["button-kind"].toString(), "text");
        EXPECT_EQ (grid.refreshButton.getProperties()["icon-name"].toString(), "refresh");
        EXPECT_EQ (&grid.refreshButton.getLookAndFeel(), CustomLookAndFeel::getInstance());
        EXPECT_EQ (grid.refreshButton.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

        for (int i = 0; i < 7; ++i)
        {
            auto& tile = *grid.tiles[(size_t) i];
            EXPECT_EQ (tile.getComponentID(), tiles[i].componentId);
            EXPECT_EQ (tile.getName(), tiles[i].componentName);
            EXPECT_NE (tile.image, nullptr);
            EXPECT_EQ (tile.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
            // Compared with the plain table text in each language, because pack names are not
            // translated.
            EXPECT_EQ (grid.titles[i].getText(), tiles[i].title);
            EXPECT_EQ (grid.titles[i].getFont().getHeight(), 19.0f);
        }
    }

}

TEST (ImageButton, CoversItsAreaWithRoundedCornersAndOutlinesWhenActive)
{
    orvel::ImageButton button ("velmar-tab", VornOrvelResources::velmartabbutton_png, (size_t) VornOrvelResources::velmartabbutton_pngSize);
    button.setSize (200, 85);
    // Red stands out where the button leaves its background bare, such as at the rounded corners.
    const auto background = juce::Colours::red;

    const auto plain = renderComponent (button, background);
    EXPECT_TRUE (pixelsMatch (plain, { { "corner cut off", { 0, 0 }, background, 30 } }));
    // Counts pixels close to the background in the middle of the button; none may be left, so the
    // picture covers that area.
    EXPECT_EQ (countPixels (plain, { 20, 20, 160, 45 }, background, 30), 0);   // covered
    EXPECT_GT (colourDistance (plain.getPixelAt (2, 42), outline), 30);

    // Set straight on the properties, with no other call to the button, so the next drawing has to
    // read it.
    button.getProperties().set ("active", true);
    const auto active = renderComponent (button, background);
    EXPECT_TRUE (pixelsMatch (active, { { "outline left",  { 1, 42 },   outline },
                                        { "outline top",   { 100, 1 },  outline },
                                        { "outline right", { 198, 42 }, outline } }));

    // Without a picture: only the outline, and only while active or hovered.
    orvel::ImageButton empty ("none", "not a picture", 13);
    // The 13 bytes given as picture data are plain text that no image format can decode, which
    // leaves image null. The button must still draw without it.
    empty.setSize (100, 100);
    EXPECT_EQ (empty.image, nullptr);
    EXPECT_FALSE (hasInk (renderComponent (empty, background), { 0, 0, 100, 100 }, background));
    empty.getProperties().set ("active", true);
    EXPECT_TRUE (pixelsMatch (renderComponent (empty, background), { { "outline", { 1, 50 }, outline } }));
}

TEST (ChordPacksGridInWindow, EveryTileHandsOverItsPackId)
{
    orvel::ChordPacksGrid grid;
    juce::StringArray selected;
    grid.onPackSelected = [&selected] (juce::String id) { selected.add (id); };
    TestWindow window (grid, 800, 504);

    juce::StringArray expected;

    for (int i = 0; i < 7; ++i)
    {
        window.click (*grid.tiles[(size_t) i]);
        expected.add (tiles[i].packId);
    }

    // The ids are collected by the callback, so the test waits for the seventh before it compares
    // them. Comparing whole lists also catches a wrong order or a tile that reports twice.
    ASSERT_TRUE (pumpUntil ([&] { return selected.size() == 7; }));
    EXPECT_EQ (selected, expected);
}

TEST (ChordPacksGridInWindow, HoverShowsTheOutlineAndAPressLetGoElsewhereDoesNotClick)
{
    orvel::ChordPacksGrid grid;
    int clicks = 0;
    grid.onPackSelected = [&clicks] (juce::String) { ++clicks; };
    TestWindow window (grid, 800, 504);
    auto& tile = *grid.tiles[0];
    // A point on the left outline at half height, as 167 / 2 is 83.
    const juce::Point<int> edge { 1, 83 };

    window.moveMouse (window.centreOf (tile));
    EXPECT_TRUE (tile.hovered);
    EXPECT_TRUE (pixelsMatch (renderComponent (tile), { { "outline", edge, outline } }));

    // An empty spot of the grid: the tiles end at x = 748 and the lowest title at y = 474.
    window.moveMouse ({ 795, 500 });
    EXPECT_FALSE (tile.hovered);
    EXPECT_GT (colourDistance (renderComponent (tile).getPixelAt (edge.x, edge.y), outline), 30);

    // Unlike a row in the library, a tile must ignore a press that is released elsewhere. Settling
    // first gives a late callback the chance to arrive before the count is checked.
    window.mouseDown (window.centreOf (tile));
    window.dragTo ({ 795, 500 });
    window.mouseUp ({ 795, 500 });
    TestWindow::settle();
    EXPECT_EQ (clicks, 0);
}

TEST (ChordPacksGridInWindow, RefreshStartsAPackSyncAndADownloadLaysTheGridOutAgain)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn ("tok-grid"))));
    // Both replies are prepared before the click. The sync first asks for the ids and then, in
    // this case, fetches the full packs.
    env.service.reply ("GET", idsPath, 200, "{\"packs\": [{\"packId\": \"velmar_1\"}]}", 400);
    env.service.reply ("GET", fullPath, 200,
                       "{\"packs\": [{\"packId\": \"velmar_1\", \"name\": \"Velmar 1\", \"artist\": \"V\", \"artist_url\": \"\", "
                       "\"chord_banks\": [{\"name\": \"Dawn\", \"chords\": [{\"name\": \"C\", \"notes\": [48]}]}]}]}");

    orvel::ChordPacksGrid grid (*env.app);
    TestWindow window (grid, 800, 504);

    // Moved by hand: the download's announcement puts it back.
    grid.tiles[0]->setBounds (0, 0, 10, 10);

    window.click (grid.refreshButton);
    window.click (grid.refreshButton);   // while the first runs: nothing more

    // The tile was moved to 0, 0, 10, 10, so its return to the table's bounds also tells that the
    // download is over. Requests and packs are read only after that.
    ASSERT_TRUE (pumpUntil ([&] { return grid.tiles[0]->getBounds() == tiles[0].bounds; }));

    juce::StringArray requested;

    for (const auto& r : env.service.requests())
        requested.add (r.method + " " + r.target);

    // Exactly one pair of requests, ids first: the second click added none.
    EXPECT_EQ (requested, (juce::StringArray { juce::String ("GET ") + idsPath, juce::String ("GET ") + fullPath }));
    EXPECT_EQ (requested.size(), 2);

    // The app's pack list is read under its lock. Being the newest local, the lock is released
    // before the grid and the app are destroyed.
    const juce::ScopedLock sl (env.app->listLock);
    ASSERT_EQ (env.app->chordPacks.size(), 1u);
    EXPECT_EQ (env.app->chordPacks[0].packId, "velmar_1");
}

TEST (ChordPacksGridInWindow, RefreshWithoutASignedInUserAsksNothing)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks()));
    orvel::ChordPacksGrid grid (*env.app);
    TestWindow window (grid, 800, 504);

    window.click (grid.refreshButton);
    TestWindow::settle();
    // Waits for the app's requests to end, so that one sent late would be in the service's record
    // and not be missed by the check.
    waitUntilRequestsEnd (env.app->api);
    EXPECT_TRUE (env.service.requests().empty());
}

TEST (ChordPacksGridPictures, SevenTilesAndRefresh)
{
    writePictures ("pack-grid", []
    {
        auto grid = std::make_unique<orvel::ChordPacksGrid>();
        // Ownership of the grid passes into the frame, which then keeps it for as long as the
        // picture needs it.
        return gridOnBlack (std::move (grid));
    });
}
