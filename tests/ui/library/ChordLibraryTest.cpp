/*
 * Checks the chord library popup: where its parts lie, which rows it builds from the stored
 * history and packs, and what picking a row does to the processor. Settings are installed before a
 * library is built, because several tests read the history rows straight after construction. A
 * pick goes from a row through the library into the processor, where the tests read it back as a
 * number, while a counter records the close callback. The first group mostly reads and calls the
 * components directly, the window group sends mouse input through a TestWindow, and the last test
 * draws the pages as pictures.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/library/ChordLibrary.h"
#include "ui/look/CustomLookAndFeel.h"
#include "support/TestEnvironment.h"
#include "ui/support/Layout.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour lineGrey (0xff555555);

    // Codes of the current pick as hostStateCode reports them. The top byte tells the source, 1
    // for history and 2 for a pack. A history pick holds the entry's index in the low bits. A pack
    // pick holds the pack's index from bit 40 up and the list's index within that pack in the low
    // bits, so list 1 of pack 2 is packCode | (2 << 40) | 1.
    constexpr uint64_t historyCode = 1ull << 56;
    constexpr uint64_t packCode = 2ull << 56;

    // The library at its popup size, with a count of its closings.
    struct Library
    {
        Library()
        {
            library.setSize (830, 733);
            // The callback captures this, so a Library has to stay where it was built; the tests
            // keep it as a local.
            library.setOnClose ([this] { ++closed; });
        }

        juce::StringArray titles (const std::vector<std::unique_ptr<orvel::ChordLibraryRow>>& rows) const
        {
            juce::StringArray out;

            for (const auto& row : rows)
                out.add (row->titleLabel.getText());

            return out;
        }

        // The pack panel has one viewport whose content is swapped: packGrid for the tiles,
        // packRowsList for the lists of one pack. Comparing this pointer tells which of the two is
        // up.
        juce::Component* shownInPacks() { return library.packContainer.viewport.getViewedComponent(); }

        // Declared before library, which is built from it. Members are destroyed in reverse order,
        // so the processor outlives the library.
        VornorvelAudioProcessor processor;
        orvel::ChordLibrary library { processor };
        int closed = 0;
    };


    // A history of n entries, every third one failed.
    juce::var longHistory (int n)
    {
        juce::Array<juce::var> history;

        // Entries 1, 4, 7 and so on fail. For n = 30 that is ten entries, which leaves 20
        // successful ones, and entry 29 is the last of them because 29 % 3 is 2.
        for (int i = 0; i < n; ++i)
            history.add (historyEntry (i % 3 == 1 ? 1 : 0, "Bank " + juce::String (i), "reply", { { 60, { 60, 64, 67 } } }));

        auto settings = librarySettings();
        // Replaces the history and leaves the other settings alone. The var refers to a shared
        // DynamicObject, so the change is seen through settings as well.
        settings.getDynamicObject()->setProperty ("chordBankHistory", history);
        return settings;
    }

    // Looks at the direct parent only. The library switches tabs by adding one container and
    // removing the other, so having the library as parent is what tells the current tab.
    bool isChild (const juce::Component& parent, const juce::Component& child)
    {
        return child.getParentComponent() == &parent;
    }
}

//==============================================================================
TEST (ChordLibrary, LayoutAtThePopupSize)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;

    // Bounds are relative to each component's parent, so both views start at 10, 10 inside their
    // panel: 790 x 527 leaves 770 x 507. The history panel must be laid out too, although it is
    // not a child of the library while the pack tab is open.
    EXPECT_TRUE (placedAsTable ({
        { "Generated Chords tab", &lib.generatedTab,     { 20, 65, 200, 85 } },
        { "pack tab",             &lib.packTab,          { 230, 65, 200, 85 } },
        { "pack panel",           &lib.packContainer,    { 20, 163, 790, 527 } },
        { "history panel",        &lib.historyContainer, { 20, 163, 790, 520 } },
        { "pack view",            &lib.packContainer.viewport,    { 10, 10, 770, 507 } },
        { "history view",         &lib.historyContainer.viewport, { 10, 10, 770, 500 } },
        { "pack grid",            &lib.packGrid,         { 0, 0, 800, 504 } },
        { "history list",         &lib.historyList,      { 0, 0, 790, 120 } },
        { "footer",               &lib.footer,           { 0, 703, 830, 30 } },
    }));

    // Row k starts at 40 * k, so three rows end at 120, the height of the history list in the
    // table.
    for (size_t k = 0; k < lib.historyRows.size(); ++k)
        EXPECT_EQ (lib.historyRows[k]->getBounds(), juce::Rectangle<int> (0, 40 * (int) k, 750, 40)) << k;

    ASSERT_NE (lib.logo, nullptr);
    EXPECT_TRUE (isChild (lib, *lib.logo));
    const auto logoArea = lib.logo->getBoundsInParent();
    // The logo may keep its proportions, so its exact bounds are left open: it must stay inside
    // the 104 x 36 box and come within four pixels of filling it in at least one direction.
    EXPECT_TRUE (juce::Rectangle<int> (26, 14, 104, 36).contains (logoArea)) << describe (logoArea);
    EXPECT_TRUE (logoArea.getWidth() >= 100 || logoArea.getHeight() >= 32) << describe (logoArea);
}

TEST (ChordLibrary, OpensOnThePackGridWithItsButtonsDressed)
{
    useSettings (librarySettings());

    for (const auto* code : { "en", "de" })
    {
        SCOPED_TRACE (code);
        // Set before the library is built, since the button texts are compared in this language
        // right after construction.
        const ScopedLanguage language (code);
        Library l;
        auto& lib = l.library;
        const auto* lookAndFeel = CustomLookAndFeel::getInstance();

        // The current tab is marked by a property on the button, the same one that makes an
        // ImageButton draw its outline.
        EXPECT_TRUE ((bool) lib.packTab.getProperties()["active"]);
        EXPECT_FALSE ((bool) lib.generatedTab.getProperties()["active"]);
        EXPECT_TRUE (isChild (lib, lib.packContainer) && lib.packContainer.isVisible());
        EXPECT_FALSE (isChild (lib, lib.historyContainer));
        EXPECT_TRUE (isChild (lib, lib.footer));
        EXPECT_EQ (l.shownInPacks(), &lib.packGrid);

        EXPECT_EQ (lib.packTab.getComponentID(), "velmarButton");
        EXPECT_EQ (lib.packTab.getName(), "velmar-tab");
        EXPECT_NE (lib.packTab.image, nullptr);
        EXPECT_EQ (lib.generatedTab.getComponentID(), "generatedChordsButton");
        EXPECT_EQ (lib.generatedTab.getName(), "generated-tab");
        EXPECT_EQ (lib.generatedTab.getButtonText(), TRANS ("Generated Chords"));
        EXPECT_EQ (lib.backToPacksButton.getComponentID(), "backButton");
        EXPECT_EQ (lib.backToPacksButton.getButtonText(), TRANS ("Back to Packs"));
        // TRANS returns the key itself when a translation is missing, and the comparison with
        // TRANS would then still pass. This line makes sure that the German text really differs
        // from the English one.
        EXPECT_EQ (lib.generatedTab.getButtonText() == "Generated Chords", juce::String (code) == "en");

        for (juce::Component* c : std::initializer_list<juce::Component*> { &lib.packTab, &lib.generatedTab, &lib.backToPacksButton })
        {
            EXPECT_EQ (&c->getLookAndFeel(), lookAndFeel);
            EXPECT_EQ (c->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        }

        EXPECT_EQ (&lib.packContainer.viewport.getVerticalScrollBar().getLookAndFeel(), lookAndFeel);
        EXPECT_EQ (lib.packContainer.viewport.getScrollBarThickness(), 10);
        EXPECT_FALSE (lib.packContainer.viewport.isHorizontalScrollBarShown());
    }
}

TEST (ChordLibrary, HistoryRowsAreTheSuccessfulBanksInHistoryOrder)
{
    useSettings (librarySettings());
    Library l;
    EXPECT_EQ (l.titles (l.library.historyRows), (juce::StringArray { "Folk evening", "Jazz ballad", "Velmar 1 - Dawn - brighter" }));

    // A successful entry without a bank gets no row either.
    {
        auto& app = OrvelApp::getInstance();
        // Held only for this block, so the lock is released before the next library is built.
        const juce::ScopedLock sl (app.listLock);
        app.chordBankHistory[0].bank = nullptr;
    }

    // A second library is built because the changed history has to be read afresh; the entry that
    // lost its bank was "Folk evening", the first row above.
    Library without;
    EXPECT_EQ (without.titles (without.library.historyRows), (juce::StringArray { "Jazz ballad", "Velmar 1 - Dawn - brighter" }));
}

TEST (ChordLibrary, ALongHistoryOpensScrolledToItsNewestRows)
{
    useSettings (longHistory (30));   // 20 successful
    Library l;
    auto& lib = l.library;

    ASSERT_EQ (lib.historyRows.size(), 20u);
    EXPECT_EQ (lib.historyList.getHeight(), 800);
    // The furthest scroll position is the list height less the view height: 20 rows of 40 are 800,
    // the view shows 500, so the top lies at 300.
    EXPECT_EQ (lib.historyContainer.viewport.getViewPositionY(), 800 - 500);
    EXPECT_TRUE (lib.historyContainer.viewport.isVerticalScrollBarShown());
    EXPECT_EQ (lib.historyRows.back()->titleLabel.getText(), "Bank 29");
}

TEST (ChordLibrary, RowsUnderlineThemselvesGreyAndYellowWhileHovered)
{
    useSettings (librarySettings());
    Library l;
    auto& row = *l.library.historyRows[0];
    const auto plain = renderComponent (row, juce::Colours::black);
    // The row is 40 pixels high, so y = 39 is its last line of pixels; black at 38 shows that the
    // line is one pixel thick.
    EXPECT_TRUE (pixelsMatch (plain, { { "line", { 100, 39 }, lineGrey }, { "above the line", { 100, 38 }, juce::Colours::black } }));
    EXPECT_EQ (row.titleLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (row.titleLabel.getFont().getHeight(), 19.0f);

    // Calls the watcher's callback directly, so no window or real mouse is needed here.
    // TheMouseOverARowLightsIt covers the path from the mouse.
    row.hoverWatcher.onEnter();
    EXPECT_TRUE (row.hovered);
    EXPECT_TRUE (pixelsMatch (renderComponent (row, juce::Colours::black), { { "line", { 100, 39 }, yellow } }));
    EXPECT_EQ (row.titleLabel.findColour (juce::Label::textColourId), yellow);

    row.hoverWatcher.onExit();
    EXPECT_FALSE (row.hovered);
    EXPECT_EQ (row.titleLabel.findColour (juce::Label::textColourId), juce::Colours::white);

    // No line on a row under six pixels high.
    row.titleLabel.setText ({}, juce::dontSendNotification);
    row.setSize (750, 5);
    // The title was emptied first because its letters would count as ink as well. Five pixels is
    // the tallest row that must stay without a line.
    EXPECT_FALSE (hasInk (renderComponent (row, juce::Colours::black), { 0, 0, 750, 5 }, juce::Colours::black, 10));
}

TEST (ChordLibrary, PackListsOfAnUnknownPackAreEmptyAndTwoPacksWithOneIdBothShow)
{
    auto settings = librarySettings();
    // getArray gives a pointer to the array inside settings, so the pack is appended in place. It
    // becomes the pack with index 3, behind the packs of librarySettings.
    settings["chord_packs"].getArray()->add (pack ("velmar_1", "Velmar 1 again", { "Extra" }));
    useSettings (settings);
    Library l;
    auto& lib = l.library;

    // No pack in these settings has this id. The list must then have no children at all, which
    // means no Back to Packs button either.
    lib.loadPackRows ("velmar_2");
    EXPECT_TRUE (lib.packRows.empty());
    EXPECT_EQ (lib.packRowsList.getNumChildComponents(), 0);

    lib.loadPackRows ("velmar_1");
    // Packs are matched by id and each match adds its lists, in pack order. The pack's own name at
    // the front of a title tells the two apart.
    EXPECT_EQ (l.titles (lib.packRows), (juce::StringArray { "Velmar 1 - Dawn", "Velmar 1 - Dusk", "Velmar 1 - Rain", "Velmar 1 again - Extra" }));
    EXPECT_TRUE (isChild (lib.packRowsList, lib.backToPacksButton));

    lib.packRows.back()->onClick();
    // This is the fourth row, but the list index counts within its own pack: pack 3, list 0.
    EXPECT_EQ (hostStateCode (l.processor), packCode | (3ull << 40) | 0);
    EXPECT_EQ (l.processor.getCurrentBank()->name, "Velmar 1 again - Extra");
    EXPECT_EQ (l.closed, 1);
}

//==============================================================================
TEST (ChordLibraryInWindow, AHistoryRowMakesItsEntryTheCurrentBankAndCloses)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;
    // Built after the library, so it is destroyed first and never outlives the component it shows.
    TestWindow window (lib, 830, 733);

    window.click (lib.generatedTab);
    EXPECT_TRUE ((bool) lib.generatedTab.getProperties()["active"]);
    EXPECT_FALSE ((bool) lib.packTab.getProperties()["active"]);
    EXPECT_TRUE (isChild (lib, lib.historyContainer));
    EXPECT_FALSE (isChild (lib, lib.packContainer));

    // The second row is history entry 2: the failed entry 1 counts.
    window.click (*lib.historyRows[1]);
    EXPECT_EQ (hostStateCode (l.processor), historyCode | 2);
    EXPECT_EQ (l.processor.getCurrentBank()->name, "Jazz ballad");
    EXPECT_EQ (l.closed, 1);
}

TEST (ChordLibraryInWindow, APackTileOpensItsListsAndARowSelectsOneOfThem)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;
    TestWindow window (lib, 830, 733);

    window.click (*lib.packGrid.tiles[6]);   // Velmar Drelm Vossa: pack 2
    // Waits for the swap instead of expecting it at once; the rows read below belong to the new
    // content.
    ASSERT_TRUE (pumpUntil ([&] { return l.shownInPacks() == &lib.packRowsList; }));

    EXPECT_EQ (l.titles (lib.packRows), (juce::StringArray { "Velmar Drelm Vossa - Night", "Velmar Drelm Vossa - Harbour" }));
    // The back button takes the first 40 pixels, so row i starts at 40 * (i + 1) and two lists
    // make a height of 120.
    EXPECT_TRUE (placedAsTable ({ { "Back to Packs", &lib.backToPacksButton,  { 0, 0, 750, 40 } },
                                  { "Night",         lib.packRows[0].get(),   { 0, 40, 750, 40 } },
                                  { "Harbour",       lib.packRows[1].get(),   { 0, 80, 750, 40 } },
                                  { "list",          &lib.packRowsList,       { 0, 0, 790, 120 } } }));

    window.click (*lib.packRows[1]);
    EXPECT_EQ (hostStateCode (l.processor), packCode | (2ull << 40) | 1);

    juce::MemoryBlock state;
    l.processor.getStateInformation (state);
    // The same code as eight bytes, lowest first: list 1 in byte 0, pack 2 in byte 5 (bits 40 to
    // 47) and the source 2 in byte 7.
    const uint8_t expected[] { 1, 0, 0, 0, 0, 2, 0, 2 };
    EXPECT_EQ (state, juce::MemoryBlock (expected, sizeof (expected)));
    EXPECT_EQ (l.closed, 1);
}

TEST (ChordLibraryInWindow, ALongPackListScrollsToEveryRow)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;
    TestWindow window (lib, 830, 733);

    window.click (*lib.packGrid.tiles[3]);   // Velmar 3: 14 lists
    ASSERT_TRUE (pumpUntil ([&] { return lib.packRows.size() == 14; }));
    EXPECT_EQ (lib.packRowsList.getHeight(), 40 * 15);
    EXPECT_TRUE (lib.packContainer.viewport.isVerticalScrollBarShown());

    // A wheel move large enough to reach the end, where the position is capped at 600 - 507 = 93.
    window.wheel (window.centreOf (lib.packContainer), -5.0f);
    TestWindow::settle();
    EXPECT_EQ (lib.packContainer.viewport.getViewPositionY(), 600 - 507);

    // Row 13 spans 560 to 600 in the list. The unscrolled view ends at 507, so the row can be
    // clicked only after the scroll.
    window.click (*lib.packRows[13]);
    EXPECT_EQ (hostStateCode (l.processor), packCode | (1ull << 40) | 13);
}

TEST (ChordLibraryInWindow, BackToPacksAndThePackTabReturnToTheGrid)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;
    TestWindow window (lib, 830, 733);

    // A pack that was not downloaded: an empty list without Back to Packs.
    window.click (*lib.packGrid.tiles[4]);   // velmar_2
    ASSERT_TRUE (pumpUntil ([&] { return l.shownInPacks() == &lib.packRowsList; }));
    EXPECT_EQ (lib.packRowsList.getNumChildComponents(), 0);
    // The height is still that of one row, 40 * (0 + 1), although nothing is in the list.
    EXPECT_EQ (lib.packRowsList.getHeight(), 40);

    window.click (lib.packTab);
    EXPECT_EQ (l.shownInPacks(), &lib.packGrid);

    window.click (*lib.packGrid.tiles[5]);   // velmar_1
    ASSERT_TRUE (pumpUntil ([&] { return lib.packRows.size() == 3; }));
    window.click (lib.backToPacksButton);
    ASSERT_TRUE (pumpUntil ([&] { return l.shownInPacks() == &lib.packGrid; }));

    // Switching tabs while a pack's lists show brings back the grid.
    window.click (*lib.packGrid.tiles[5]);
    ASSERT_TRUE (pumpUntil ([&] { return l.shownInPacks() == &lib.packRowsList; }));
    window.click (lib.generatedTab);
    window.click (lib.packTab);
    EXPECT_EQ (l.shownInPacks(), &lib.packGrid);
    EXPECT_TRUE (isChild (lib, lib.packContainer));
    EXPECT_FALSE (isChild (lib, lib.historyContainer));
    // Moving between grid, lists and tabs must not pick anything: the code is still 0 and the
    // popup has not closed.
    EXPECT_EQ (hostStateCode (l.processor), 0u);
    EXPECT_EQ (l.closed, 0);
}

TEST (ChordLibraryInWindow, APressOnARowLetGoOutsideItStillSelectsTheRow)
{
    useSettings (librarySettings());

    // Dragged away first and let go below the list, or let go at once over a tab.
    for (const bool dragged : { true, false })
    {
        SCOPED_TRACE (dragged ? "dragged away" : "let go at once");
        Library l;
        auto& lib = l.library;
        TestWindow window (lib, 830, 733);
        window.click (lib.generatedTab);

        const auto row = window.centreOf (*lib.historyRows[0]);
        // y = 720 lies in the footer, which starts at 703, and so outside the history panel, which
        // ends at 683.
        const auto elsewhere = dragged ? juce::Point<int> (row.x, 720) : window.centreOf (lib.packTab);

        window.mouseDown (row);

        if (dragged)
            window.dragTo (elsewhere);

        window.mouseUp (elsewhere);
        TestWindow::settle();

        EXPECT_EQ (hostStateCode (l.processor), historyCode | 0);
        EXPECT_EQ (l.closed, 1);
        EXPECT_TRUE (isChild (lib, lib.historyContainer));   // the release did not reach the pack tab
    }

    // A pack's row as well.
    Library l;
    auto& lib = l.library;
    TestWindow window (lib, 830, 733);
    window.click (*lib.packGrid.tiles[5]);   // velmar_1
    ASSERT_TRUE (pumpUntil ([&] { return lib.packRows.size() == 3; }));

    const auto row = window.centreOf (*lib.packRows[1]);
    window.mouseDown (row);
    window.dragTo ({ row.x, 720 });
    window.mouseUp ({ row.x, 720 });
    TestWindow::settle();

    // The pack has index 0, so the bits from 40 up add nothing and only the list index 1 is left.
    EXPECT_EQ (hostStateCode (l.processor), packCode | 1);
    EXPECT_EQ (l.closed, 1);
}

TEST (ChordLibraryInWindow, TheMouseOverARowLightsIt)
{
    useSettings (librarySettings());
    Library l;
    auto& lib = l.library;
    TestWindow window (lib, 830, 733);
    window.click (lib.generatedTab);

    auto& row = *lib.historyRows[2];
    window.moveMouse (window.centreOf (row));
    EXPECT_TRUE (row.hovered);
    EXPECT_EQ (row.titleLabel.findColour (juce::Label::textColourId), yellow);

    // The footer lies outside the panel, so the pointer leaves the row without entering another
    // one.
    window.moveMouse (window.centreOf (lib.footer));
    EXPECT_FALSE (row.hovered);
    EXPECT_EQ (row.titleLabel.findColour (juce::Label::textColourId), juce::Colours::white);
}

//==============================================================================
TEST (ChordLibraryPictures, PackGridHistoryAndAPacksLists)
{
    useSettings (librarySettings());
    // Shared by the pages and declared first, since each library is built from it.
    VornorvelAudioProcessor processor;

    // Builds a fresh library for a page: 0 leaves it on the pack grid, 1 switches to the history,
    // 2 opens the lists of velmar_3 through the callback that a tile click would reach.
    const auto library = [&processor] (int page)
    {
        auto frame = std::make_unique<PageFrame> (830, 733);
        auto& lib = frame->show (std::make_unique<orvel::ChordLibrary> (processor), { 0, 0, 830, 733 });

        if (page == 1)
            lib.selectTab (&lib.generatedTab);
        else if (page == 2)
            lib.packGrid.onPackSelected ("velmar_3");

        return frame;
    };

    writePictures ("library-packs", [&] { return library (0); });
    writePictures ("library-history", [&] { return library (1); });
    writePictures ("library-pack-lists", [&] { return library (2); });
}
