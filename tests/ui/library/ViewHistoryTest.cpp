/*
 * Checks the session history popup from three sides: its geometry and styling, the pixels it
 * draws, and what a click or drag on it does to the processor. The popup has its rows as soon as
 * it is built, so the popup tests call useSettings first and construct History afterwards. Rows
 * come in pairs per entry, the prompt followed by the reply, and the helpers in History turn an
 * entry number into a row. Mouse tests put the popup into a TestWindow, scroll the wanted row into
 * view, click, then read two results: the processor's host state code and the count of closings.
 * Single reply rows are also built without a popup to compare their height with the lines drawn.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/library/HistoryRowComponent.h"
#include "ui/library/ViewHistoryComponent.h"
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
    const juce::Colour promptGrey (0xff3f3f3f);
    const juce::Colour replyGrey (0xff1a1a1a);

    // Bit 56 marks a state code that refers to the history, and the entry's index sits in the low
    // bits. Selecting entry 2 is therefore expected to give historyCode | 2, while 0 means that
    // nothing has been selected.
    constexpr uint64_t historyCode = 1ull << 56;

    // The popup at its size, with a count of its closings.
    struct History
    {
        History()
        {
            popup.setSize (680, 560);
            // The callback holds the address of this object, so a History has to stay where it was
            // constructed.
            popup.setOnClose ([this] { ++closed; });
        }

        // Entry 2 has its prompt at index 4 and its reply at index 5. The index is not checked, so
        // the entry must exist; with an empty history neither accessor may be called.
        HistoryRowComponent& prompt (int entry) { return *popup.rows[(size_t) (2 * entry)]; }
        HistoryRowComponent& reply (int entry)  { return *popup.rows[(size_t) (2 * entry + 1)]; }

        // Scrolls the list so that the row is in view.
        void reveal (const HistoryRowComponent& row)
        {
            // Clicks are aimed at window positions, so a row scrolled out of the view can't be hit
            // until this has been called. The viewport keeps its content within range, so a row
            // near the end may appear further down than the top edge.
            popup.listContainer.viewport.setViewPosition (0, row.getY());
        }

        // Declared before the popup because the popup is constructed from it. Members are
        // destroyed in reverse order, so the processor also outlives the popup.
        VornorvelAudioProcessor processor;
        ViewHistoryComponent popup { processor };
        int closed = 0;
    };
}

//==============================================================================
TEST (ViewHistory, LayoutAtThePopupSize)
{
    useSettings (librarySettings());
    History h;
    auto& p = h.popup;

    // Each rectangle is relative to the component's own parent. The view leaves a margin of 10 on
    // all sides of the panel: 640 - 20 = 620 wide and 400 - 20 = 380 high.
    EXPECT_TRUE (placedAsTable ({
        { "title", &p.title,                    { 25, 40, 150, 25 } },
        { "panel", &p.listContainer,            { 20, 90, 640, 400 } },
        { "view",  &p.listContainer.viewport,   { 10, 10, 620, 380 } },
        { "Close", &p.closeButton,              { 552, 490, 67, 35 } },
    }));

    // Five entries with two rows each. This is an assertion because the code below indexes into
    // the rows.
    ASSERT_EQ (p.rows.size(), 10u);
    int y = 0;

    for (size_t i = 0; i < p.rows.size(); ++i)
    {
        const auto& row = *p.rows[i];
        // A reply is laid out 25 higher than the height its text asks for; a prompt gets exactly
        // its rowHeight.
        const int height = row.rowHeight + (row.isResponse ? 25 : 0);
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, y, 600, height)) << i;
        // The running sum demands that each row starts where the one before ended, so a gap or an
        // overlap shows up at the next index.
        y += height;
    }

    // The content's own y is taken as it is, because scrolling moves it and the popup doesn't open
    // at the top. Its height has to be the sum of the row heights.
    EXPECT_EQ (p.listContent.getBounds(), juce::Rectangle<int> (0, p.listContent.getY(), 640, y));

    auto& prompt = h.prompt (0);
    auto& reply = h.reply (0);
    // Both labels end at 590, which leaves 10 pixels at the right of a 600 wide row: 10 + 580 for
    // the prompt, 55 + 535 for the reply.
    EXPECT_TRUE (placedAsTable ({ { "prompt text", &prompt.textLabel, { 10, 0, 580, 40 } },
                                  { "reply icon",  &reply.iconView,   { 16, 9, 25, 25 } },
                                  { "reply text",  &reply.textLabel,  { 55, 0, 535, reply.getHeight() } } }));
}

TEST (ViewHistory, RowsShowEveryEntryWithItsNameAndReply)
{
    useSettings (librarySettings());

    for (const auto* code : { "en", "ru" })
    {
        SCOPED_TRACE (code);
        // Has to be in force before the popup is built, and stays so while the expected texts are
        // looked up with TRANS.
        const ScopedLanguage language (code);
        History h;
        auto& p = h.popup;

        EXPECT_EQ (p.title.getText(), TRANS ("Session history"));
        EXPECT_EQ (p.title.getFont().getHeight(), 20.0f);
        EXPECT_EQ (p.title.findColour (juce::Label::textColourId), yellow);
        EXPECT_EQ (p.closeButton.getButtonText(), TRANS ("Close"));
        // TRANS gives back its argument when a translation is missing, so the line above would
        // pass even then. This one compares two conditions: the caption is the English word
        // exactly when the language is English.
        EXPECT_EQ (p.closeButton.getButtonText() == "Close", juce::String (code) == "en");
        EXPECT_EQ (p.closeButton.getComponentID(), "dismissButton");
        EXPECT_EQ (&p.closeButton.getLookAndFeel(), CustomLookAndFeel::getInstance());
        EXPECT_FALSE (p.listContainer.drawBorder);
        EXPECT_EQ (p.listContainer.viewport.getViewedComponent(), &p.listContent);

        const char* names[] { "Folk evening", "Jazz with extended harmony", "Jazz ballad", "Velmar 1 - Dawn - brighter", "Newest failed" };
        const juce::String replies[] { "Here are warm folk chords in C major.", failedReply, longReply, "Brighter voicings.", failedReply };

        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE (i);
            auto& prompt = h.prompt (i);
            auto& reply = h.reply (i);

            EXPECT_FALSE (prompt.isResponse);
            EXPECT_EQ (prompt.textLabel.getText(), names[i]);
            EXPECT_EQ (prompt.textLabel.findColour (juce::Label::textColourId), yellow);
            EXPECT_EQ (prompt.backgroundColour, promptGrey);
            EXPECT_EQ (prompt.rowHeight, 40);
            // A prompt row owns an icon view like any row but never adds it as a child, whereas a
            // reply row does.
            EXPECT_EQ (prompt.iconView.getParentComponent(), nullptr);

            EXPECT_TRUE (reply.isResponse);
            EXPECT_EQ (reply.textLabel.getText(), replies[i]);
            EXPECT_EQ (reply.textLabel.findColour (juce::Label::textColourId), juce::Colours::white);
            EXPECT_EQ (reply.backgroundColour, replyGrey);
            EXPECT_TRUE (reply.icon.isValid());
            EXPECT_EQ (reply.iconView.getParentComponent(), &reply);

            for (auto* row : { &prompt, &reply })
            {
                EXPECT_EQ (row->textLabel.getFont().getHeight(), 19.0f);
                // The hand cursor is expected on the rows of failed entries too, although clicking
                // those selects nothing.
                EXPECT_EQ (row->textLabel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
            }
        }
    }
}

TEST (ViewHistory, AReplyRowIsAsHighAsTheLinesItsLabelDraws)
{
    CustomLookAndFeel::getInstance();
    const juce::Font font (19.0f);

    // Words of replies, as many as reach a width in the rows' font.
    const auto replyOfWidth = [&font] (float width)
    {
        const juce::StringArray words { "warm", "open", "voicings", "with", "a", "gentle", "lift", "and",
                                        "soft", "resolutions", "into", "the", "tonic" };
        juce::String text;

        // Stops at the first text that reaches the width, so the result overshoots by less than
        // one word and its space. The 13 words repeat from the start when they run out.
        for (int i = 0; font.getStringWidthFloat (text) < width; ++i)
            text << (text.isEmpty() ? "" : " ") << words[i % words.size()];

        return text;
    };

    // A reply text and the number of lines it should take. The limit for one line is 525 / 0.7 =
    // 750 pixels, so the widths 555 and 735 are still meant for one line and 800 for two.
    struct Case
    {
        const char* what;
        juce::String text;
        int lines;   // 0: as many as the label draws
    };

    // The label has 525 pixels for its text. A line up to 525 / 0.7 wide is squeezed
    // onto one line; a longer text is broken into lines.
    const Case cases[] = {
        { "short",                     replyOfWidth (300.0f),  1 },
        { "a little too long",         replyOfWidth (555.0f),  1 },
        { "squeezed as far as it goes", replyOfWidth (735.0f), 1 },
        { "two lines",                 replyOfWidth (800.0f),  2 },
        { "three lines",               replyOfWidth (1200.0f), 3 },
        { "the long reply",            longReply,              0 },
        { "with a line break",         "Here are your chords.\nEnjoy!", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HistoryRowComponent row (c.text, [] {}, true, 600);
        // Adds the same 25 pixels that the popup adds to a reply row.
        row.setBounds (0, 0, 600, row.rowHeight + 25);
        const auto& label = row.textLabel;
        // The widths in the table are chosen for 525 pixels of text; with another label width they
        // would test something else.
        ASSERT_EQ (label.getWidth() - label.getBorderSize().getLeftAndRight(), 525);

        // A row's height is 19 for each line plus 5, so 43 means (43 - 5) / 19 = 2 lines. The
        // check for a remainder below keeps the integer division from hiding an odd height.
        const int measuredLines = (row.rowHeight - 5) / 19;
        EXPECT_EQ ((row.rowHeight - 5) % 19, 0) << row.rowHeight;

        if (c.lines != 0)
        {
            EXPECT_EQ (measuredLines, c.lines);
        }

        // The lines drawn: each 19 high, the ink of one line 10 to 19 of them.
        const auto image = renderComponent (row);
        const auto ink = inkBounds (image, label.getBounds(), replyGrey);
        ASSERT_FALSE (ink.isEmpty());
        // Ink of n lines is between 19(n - 1) + 10 and 19n high, and adding 10 makes the division
        // come out at n. Two lines give 29 to 38, then 39 to 48, and both ends divide to 2.
        EXPECT_EQ ((ink.getHeight() + 10) / 19, measuredLines) << "ink " << ink.getHeight() << " high";
        EXPECT_TRUE (label.getBounds().contains (ink));
    }
}

TEST (ViewHistory, AnEmptyReplyIsFiveHighAndLaidOutThirty)
{
    // Without text there are no lines, which leaves the 5 pixels that are added to any line count.
    HistoryRowComponent row ({}, [] {}, true, 600);
    EXPECT_EQ (row.rowHeight, 5);

    auto settings = librarySettings();
    // Dynamic objects are shared by reference, so this changes the entry inside settings. It has
    // to happen before useSettings.
    settings["chordBankHistory"][0].getDynamicObject()->setProperty ("rawResponse", "");
    useSettings (settings);
    History h;
    EXPECT_EQ (h.reply (0).getHeight(), 30);
}

TEST (ViewHistory, OpensScrolledToTheNewestEntryAndAnEmptyHistoryShowsAnEmptyPanel)
{
    useSettings (librarySettings());
    History h;
    auto& viewport = h.popup.listContainer.viewport;
    const auto& last = *h.popup.rows.back();

    // If the content fitted the view, there would be nothing to scroll and the position check
    // below would prove little.
    ASSERT_GT (h.popup.listContent.getHeight(), viewport.getViewHeight());
    EXPECT_EQ (last.getBottom() - viewport.getViewPositionY(), viewport.getViewHeight());
    EXPECT_TRUE (viewport.isVerticalScrollBarShown());
    // The content is 640 wide in a 620 wide view, yet no horizontal bar may appear. The rows
    // themselves are 600 wide and fit beside the 10 pixel vertical bar.
    EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
    EXPECT_EQ (viewport.getScrollBarThickness(), 10);

    auto settings = librarySettings();
    settings.getDynamicObject()->setProperty ("chordBankHistory", juce::Array<juce::var>());
    useSettings (settings);
    History empty;
    EXPECT_TRUE (empty.popup.rows.empty());
    EXPECT_EQ (empty.popup.listContent.getHeight(), 0);
    EXPECT_EQ (empty.popup.listContainer.viewport.getViewPositionY(), 0);
    EXPECT_TRUE (empty.popup.closeButton.isVisible());
}

TEST (ViewHistory, ThePanelIsBlackWithADarkGreyOutlineAndRoundCorners)
{
    useSettings (librarySettings());
    History h;
    const juce::Colour backdrop (0xff2a4d7a);
    const auto image = renderComponent (h.popup, backdrop);
    const auto w = image.getWidth(), ht = image.getHeight();
    const juce::Colour outline (0xff555555);

    // All tolerances are 0, so the flat colours have to match exactly. The backdrop differs from
    // black and from the outline, which shows where the popup leaves its corners uncovered.
    EXPECT_TRUE (pixelsMatch (image, { { "outside the rounded corner", { 1, 1 },           backdrop, 0 },
                                       { "outside, bottom right",      { w - 2, ht - 2 },  backdrop, 0 },
                                       { "fill",                       { 8, ht / 2 },      black, 0 },
                                       { "inside the corner's curve",  { 20, 20 },         black, 0 },
                                       { "left outline",               { 0, ht / 2 },      outline, 0 },
                                       { "top outline",                { w / 2, 0 },       outline, 0 },
                                       { "bottom outline",             { w / 2, ht - 1 },  outline, 0 } }));
}

//==============================================================================
TEST (ViewHistoryInWindow, EitherRowOfASuccessfulEntrySelectsItsBankAndCloses)
{
    useSettings (librarySettings());

    for (const bool onReply : { false, true })
    {
        SCOPED_TRACE (onReply ? "reply" : "prompt");
        // A new popup and processor for each pass, so the closings and the state code start from
        // zero again.
        History h;
        TestWindow window (h.popup, 680, 560);
        auto& row = onReply ? h.reply (2) : h.prompt (2);
        h.reveal (row);

        window.click (window.centreOf (row.textLabel));
        EXPECT_EQ (hostStateCode (h.processor), historyCode | 2);
        EXPECT_EQ (h.processor.getCurrentBank()->name, "Jazz ballad");
        EXPECT_EQ (h.closed, 1);
    }
}

TEST (ViewHistoryInWindow, RowsOfAFailedEntryAreShownButSelectNothing)
{
    useSettings (librarySettings());
    History h;
    TestWindow window (h.popup, 680, 560);

    // Entries 1 and 4 are the ones whose reply is failedReply.
    for (const int entry : { 1, 4 })
    {
        for (auto* row : { &h.prompt (entry), &h.reply (entry) })
        {
            h.reveal (*row);
            EXPECT_TRUE (row->isShowing());
            window.click (window.centreOf (row->textLabel));
        }
    }

    EXPECT_EQ (hostStateCode (h.processor), 0u);
    EXPECT_EQ (h.closed, 0);
    EXPECT_EQ (h.processor.getCurrentBank(), nullptr);
}

TEST (ViewHistoryInWindow, TheIconAndTheMarginsSelectNothing)
{
    useSettings (librarySettings());
    History h;
    TestWindow window (h.popup, 680, 560);
    auto& reply = h.reply (0);
    h.reveal (reply);

    window.click (window.centreOf (reply.iconView));
    // Column 5 is left of the icon, which starts at 16, and column 595 is right of the label,
    // which ends at 590.
    window.click (window.getWindow().getLocalPoint (&reply, juce::Point<int> (5, 10)));
    window.click (window.getWindow().getLocalPoint (&reply, juce::Point<int> (595, 10)));
    TestWindow::settle();

    EXPECT_EQ (hostStateCode (h.processor), 0u);
    EXPECT_EQ (h.closed, 0);

    // Shows that the popup still reacts after the ignored clicks, and that closing it by the
    // button selects nothing.
    window.click (h.popup.closeButton);
    EXPECT_EQ (h.closed, 1);
    EXPECT_EQ (hostStateCode (h.processor), 0u);
}

TEST (ViewHistoryInWindow, APressOnARowsTextLetGoElsewhereStillClicksTheRow)
{
    useSettings (librarySettings());

    // Dragged away below the list first, or let go at once far off, on either row of
    // entry 2.
    for (const bool dragged : { true, false })
    {
        for (const bool onReply : { false, true })
        {
            SCOPED_TRACE (juce::String (dragged ? "dragged away, " : "let go at once, ") + (onReply ? "reply" : "prompt"));
            History h;
            TestWindow window (h.popup, 680, 560);
            auto& row = onReply ? h.reply (2) : h.prompt (2);
            h.reveal (row);

            const auto text = window.centreOf (row.textLabel);
            // The list panel covers rows 90 to 490 of the popup, so 545 lies below it and 30 above
            // it. Neither point touches the title or the Close button.
            const juce::Point<int> elsewhere { dragged ? text.x : 660, dragged ? 545 : 30 };
            window.mouseDown (text);

            // Without the drag, the release is the first event away from the text, so the row gets
            // no movement in between.
            if (dragged)
                window.dragTo (elsewhere);

            window.mouseUp (elsewhere);
            TestWindow::settle();

            EXPECT_EQ (hostStateCode (h.processor), historyCode | 2);
            EXPECT_EQ (h.closed, 1);
        }
    }

    // A failed entry's row stays a row that selects nothing.
    History h;
    TestWindow window (h.popup, 680, 560);
    h.reveal (h.reply (1));
    const auto text = window.centreOf (h.reply (1).textLabel);
    window.mouseDown (text);
    window.mouseUp ({ 660, 30 });
    TestWindow::settle();
    EXPECT_EQ (hostStateCode (h.processor), 0u);
    EXPECT_EQ (h.closed, 0);
}

TEST (ViewHistoryInWindow, AnEntryWithoutABankSelectsNothingButStillCloses)
{
    useSettings (librarySettings());
    {
        auto& app = OrvelApp::getInstance();
        // The lock covers just this change to the list; the block ends before the popup is built.
        const juce::ScopedLock sl (app.listLock);
        app.chordBankHistory[3].bank = nullptr;
    }

    History h;
    TestWindow window (h.popup, 680, 560);
    // The prompt's text is the name of the bank, so it is empty without one. The reply still has
    // its text and can be clicked.
    EXPECT_EQ (h.prompt (3).textLabel.getText(), "");

    auto& reply = h.reply (3);
    h.reveal (reply);
    window.click (window.centreOf (reply.textLabel));
    EXPECT_EQ (hostStateCode (h.processor), 0u);
    // Unlike a failed entry, which leaves the popup open, this one closes it although the
    // processor's state stays at 0.
    EXPECT_EQ (h.closed, 1);
}

//==============================================================================
TEST (ViewHistoryPictures, PopupWithSuccessfulFailedAndLongEntries)
{
    useSettings (librarySettings());
    VornorvelAudioProcessor processor;

    const auto popup = [&processor] (bool top)
    {
        auto frame = std::make_unique<PageFrame> (680, 560, juce::Colour (0xff0d0d0d));
        auto& p = frame->show (std::make_unique<ViewHistoryComponent> (processor), { 0, 0, 680, 560 });

        // The popup opens at its newest entry, so the picture without this call shows the end of
        // the list.
        if (top)
            p.listContainer.scrollTo (0);

        return frame;
    };

    writePictures ("history-popup", [&] { return popup (false); });
    writePictures ("history-popup-top", [&] { return popup (true); });
}
