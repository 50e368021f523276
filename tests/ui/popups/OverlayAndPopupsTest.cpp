/*
 * Checks the popups twice over: built alone at their own size for layout, texts, translation and
 * painting, and shown through an OverlayComponent on a page for placement, closing, mouse and
 * keyboard behaviour. The page helper hands a Popup value to the overlay, which builds the
 * matching content component; the tests then reach the concrete popup by casting that content.
 * Closing runs through the overlay's onClose, which the page uses to count closes and detach the
 * overlay. The latest version and the language are shared state, so tests that depend on them set
 * them with scoped objects before building a popup.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/popups/ChordInspirationComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/popups/GeneratingComponent.h"
#include "ui/popups/NeedMoreCreditsComponent.h"
#include "ui/popups/NewChordInspirationComponent.h"
#include "ui/popups/OverlayComponent.h"
#include "ui/popups/UpdateAvailableComponent.h"
#include "ui/widgets/WebPages.h"
#include "support/TestEnvironment.h"
#include "ui/support/Layout.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // A backdrop no popup paints in, so that what a popup leaves unpainted shows.
    const juce::Colour backdrop (0xff2060a0);

    // A page of the window's size with its overlay, shown as the pages show theirs.
    struct OverlayPage : juce::Component
    {
        // The expected bounds in the overlay tests follow from this size: a panel 500 wide starts
        // at (830 - 500) / 2 = 165. A change here moves those tables too.
        OverlayPage()
        {
            setSize (830, 733);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1a)); }

        // Can be called again on the same page, whether or not the overlay is still attached. The
        // content is replaced, the close handler is set anew, and the overlay is added back if a
        // close had removed it.
        void show (Popup p)
        {
            overlay.showPopup (p);
            overlay.setBounds (getLocalBounds());
            // Only detaches the overlay and counts. The overlay is a member of the page, so it
            // outlives the removal and can be shown again; the captured page pointer stays valid
            // for the same reason.
            overlay.onClose = [this] { ++closes; removeChildComponent (&overlay); };
            addAndMakeVisible (overlay);
        }

        // Closing removes the overlay from the page, so its parent tells whether it is shown. The
        // content pointer can't serve for this, because the content is kept after a close.
        bool overlayShown() const { return overlay.getParentComponent() == this; }

        // Declared before the overlay, which is constructed from it. Members are destroyed in
        // reverse order, so the processor also outlasts the overlay.
        VornorvelAudioProcessor processor;
        OverlayComponent overlay { processor };
        // Counts over the life of the page and is not reset by show, so a test that closes twice
        // waits for 1 and then for 2.
        int closes = 0;
    };

    // Builds a popup with no overlay around it. Setting the size is what makes a juce::Component
    // lay out its children, so bounds can be read from the result straight away. It comes back in
    // a pointer because components can't be copied.
    template <typename PopupType>
    std::unique_ptr<PopupType> popupAtItsSize()
    {
        auto popup = std::make_unique<PopupType>();
        popup->setSize (PopupType::popupWidth, PopupType::popupHeight);
        return popup;
    }

    juce::String versionLine (const juce::String& latest)
    {
        // The escaped bytes are the UTF-8 form of a right arrow, so "1.5.0" gives 1.4.2, the arrow
        // and 1.5.0. CharPointer_UTF8 is needed because a plain char literal given to juce::String
        // is meant to be ASCII.
        return juce::String (juce::CharPointer_UTF8 ("1.4.2 \xe2\x86\x92 ")) + latest;
    }

    // Replaces the application-wide latest version for one scope and puts the old value back at
    // its end, also when a failed ASSERT leaves the test early. Declare it before the popup that
    // is to show the version.
    struct ScopedLatestVersion
    {
        explicit ScopedLatestVersion (const juce::String& version)
            : previous (OrvelApp::getInstance().latestVersion)
        {
            OrvelApp::getInstance().latestVersion = version;
        }

        ~ScopedLatestVersion() { OrvelApp::getInstance().latestVersion = previous; }

        juce::String previous;
    };

    // The number of text lines drawn in an area: runs of rows holding ink.
    int countInkLines (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        // A line is counted where ink begins after a blank row. Rows of blank, ink, ink, blank,
        // ink give 2. Lines with no blank row between them count as one, so the result is meant
        // for comparing two renderings of the same text.
        int lines = 0;
        bool inLine = false;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            // Tests a strip one pixel high across the whole area, so a single inked pixel anywhere
            // in the row is enough.
            const bool ink = hasInk (image, { area.getX(), y, area.getWidth(), 1 }, background);
            lines += (ink && ! inLine) ? 1 : 0;
            inLine = ink;
        }

        return lines;
    }

    // Every example block shows all the lines of its text: as many as the same text in
    // the same font and width shows with room to spare.
    template <typename PopupType>
    void expectEveryExampleShowsAllItsLines()
    {
        // The backdrop shows only outside the panel's rounded shape. The blocks lie on the panel's
        // black fill, which is why black is the background when their lines are counted.
        const auto popup = popupAtItsSize<PopupType>();
        const auto image = renderComponent (*popup, backdrop);

        for (size_t i = 0; i < popup->examples.size(); ++i)
        {
            auto& block = popup->examples[i];
            // The block number starts at 1, as in the placement tables, while the index into
            // examples starts at 0.
            SCOPED_TRACE ("block " + juce::String ((int) i + 1) + ", font " + juce::String (block.getFont().getHeight()));

            juce::TextEditor roomy;
            // Look, font, width and wrapping have to equal the block's, or the text could break at
            // other places and the two counts would differ for a reason other than clipping.
            roomy.setLookAndFeel (&block.getLookAndFeel());
            roomy.setMultiLine (true, true);
            roomy.setFont (block.getFont());
            // Only the height differs from the block. At 400 it is far above the tallest block in
            // the tables, 60, so lines the block would cut off still show here.
            roomy.setSize (block.getWidth(), 400);
            roomy.setText (block.getText(), false);
            roomy.setColour (juce::TextEditor::backgroundColourId, black);
            const auto roomyImage = renderComponent (roomy, black);
            // Drops the borrowed look before the editor is destroyed at the end of this pass, so
            // that no reference to it remains.
            roomy.setLookAndFeel (nullptr);

            // The popup image is searched only within the block's bounds, given in popup
            // coordinates, while the roomy editor was drawn alone and is searched from its own
            // origin.
            EXPECT_EQ (countInkLines (image, block.getBounds(), black),
                       countInkLines (roomyImage, roomy.getLocalBounds(), black));
        }
    }
}

//==============================================================================
TEST (InformationPopups, EveryExampleBlockShowsAllOfItsText)
{
    {
        SCOPED_TRACE ("modify examples");
        expectEveryExampleShowsAllItsLines<ChordInspirationComponent>();
    }

    {
        SCOPED_TRACE ("prompt examples");
        expectEveryExampleShowsAllItsLines<NewChordInspirationComponent>();
    }
}

//==============================================================================
TEST (InformationPopups, RowsStackBelowTheTitleAsTheTablesGiveThem)
{
    {
        SCOPED_TRACE ("modify examples");
        const auto popup = popupAtItsSize<ChordInspirationComponent>();
        std::vector<Placement> table { { "title", &popup->title, { 30, 30, 440, 30 } } };
        // Heights and tops belong together: each block starts 15 below the end of the one before.
        // Block 3 starts at 145 and is 40 high, so block 4 starts at 145 + 40 + 15 = 200. When a
        // height changes, the tops after it must move as well.
        const int heights[] = { 20, 20, 40, 60, 60, 55, 60, 60 };
        const int ys[] = { 75, 110, 145, 200, 275, 350, 420, 495 };

        for (size_t i = 0; i < 8; ++i)
            table.push_back ({ "block " + juce::String ((int) i + 1), &popup->examples[i], { 40, ys[i], 440, heights[i] } });

        // The button keeps a wider gap than the blocks do: the last block ends at 495 + 60 = 555
        // and the button starts 25 lower, at 580.
        table.push_back ({ "Got it!", &popup->gotItButton, { 30, 580, 440, 38 } });
        EXPECT_TRUE (placedAsTable (table));
    }

    {
        SCOPED_TRACE ("prompt examples");
        const auto popup = popupAtItsSize<NewChordInspirationComponent>();
        std::vector<Placement> table { { "title", &popup->title, { 30, 30, 440, 30 } } };
        const int heights[] = { 20, 20, 20, 20, 20, 60, 60, 60, 60 };
        // The same 15 between blocks as in the other table: block 6 starts at 250 and is 60 high,
        // so block 7 starts at 325. The last block ends at 535, and the button again follows 25
        // below.
        const int ys[] = { 75, 110, 145, 180, 215, 250, 325, 400, 475 };

        for (size_t i = 0; i < 9; ++i)
            table.push_back ({ "block " + juce::String ((int) i + 1), &popup->examples[i], { 40, ys[i], 440, heights[i] } });

        table.push_back ({ "Got it!", &popup->gotItButton, { 30, 560, 440, 38 } });
        EXPECT_TRUE (placedAsTable (table));
    }

    {
        SCOPED_TRACE ("update");
        const auto popup = popupAtItsSize<UpdateAvailableComponent>();
        // The rows leave 10 on either side of the panel's 460, and the button is centred: (460 -
        // 220) / 2 = 120. The gaps between rows differ, 18 below the title, 15 below the version
        // and 22 above the button.
        EXPECT_TRUE (placedAsTable ({ { "title",        &popup->title,          { 10, 30, 440, 30 } },
                                      { "version",      &popup->versionLabel,   { 10, 78, 440, 20 } },
                                      { "note",         &popup->noteLabel,      { 10, 113, 440, 20 } },
                                      { "Download now", &popup->downloadButton, { 120, 155, 220, 38 } } }));
    }

    {
        SCOPED_TRACE ("credits");
        const auto popup = popupAtItsSize<NeedMoreCreditsComponent>();
        EXPECT_TRUE (placedAsTable ({ { "title",         &popup->title,        { 30, 30, 415, 30 } },
                                      { "buy text",      &popup->buyLabel,     { 30, 75, 415, 20 } },
                                      { "Buy credits",   &popup->buyButton,    { 133, 110, 207, 38 } },
                                      { "free text",     &popup->freeLabel,    { 30, 173, 415, 20 } },
                                      { "survey link",   &popup->surveyLink,   { 30, 208, 415, 25 } },
                                      { "referral link", &popup->referralLink, { 30, 248, 415, 25 } },
                                      { "Close",         &popup->closeButton,  { 133, 298, 207, 38 } } }));
    }

    {
        SCOPED_TRACE ("generating");
        const auto popup = popupAtItsSize<GeneratingComponent>();
        // The message leaves 30 at the left and right and 20 at the top and bottom of the 450 by
        // 210 panel.
        EXPECT_TRUE (placedAsTable ({ { "message", &popup->messageLabel, { 30, 20, 390, 170 } } }));
    }
}

TEST (InformationPopups, ASmallerPanelShrinksTheTitleAndTheRowsWidthNeverBelowZero)
{
    UpdateAvailableComponent popup;
    // At full size the rows are 460 - 20 = 440 wide. Here 15 - 20 would be -5, and the expected
    // width is 0. The title is cut to 10 high, and the version row still follows 18 below it, at
    // 30 + 10 + 18 = 58, with its full height of 20.
    popup.setSize (15, 70);
    EXPECT_TRUE (placedAsTable ({ { "title",   &popup.title,        { 10, 30, 0, 10 } },
                                  { "version", &popup.versionLabel, { 10, 58, 0, 20 } } }));
}

TEST (InformationPopups, TextsAndTheirLooks)
{
    // Set before the update popup is built, so that the version label's text doesn't depend on
    // what the application held before this test.
    const ScopedLatestVersion latest ("1.5.0");

    ChordInspirationComponent modifyExamples;
    EXPECT_EQ (modifyExamples.title.getText(), "Chord modification examples");
    EXPECT_EQ (modifyExamples.examples[0].getText(), "- \"Make these chords more complex/simple\"");
    EXPECT_EQ (modifyExamples.examples[2].getText(),
               "- Ask for specific chord progressions or a variety of chord \nprogressions found in the requested style");
    EXPECT_EQ (modifyExamples.examples[7].getText(),
               "- Request chords with specific voice leading techniques. Example: \n\"...include smooth voice leading or common tone connections between chords to create a cohesive progression.\"");
    EXPECT_EQ (modifyExamples.title.getFont().getHeight(), 20.0f);
    EXPECT_EQ (modifyExamples.title.findColour (juce::Label::textColourId), yellow);
    EXPECT_EQ (modifyExamples.gotItButton.getButtonText(), "Got it!");
    EXPECT_EQ (modifyExamples.gotItButton.getComponentID(), "dismissButton");

    NewChordInspirationComponent promptExamples;
    EXPECT_EQ (promptExamples.title.getText(), "Example chord prompts");
    EXPECT_EQ (promptExamples.examples[0].getText(), "\"Give me some jazz chords inspired by Corvin Hale\"");
    EXPECT_EQ (promptExamples.examples[8].getText(),
               "\"I want to explore chords used in Ambient music, inspired by artists like Tobin Marsh and Emmet Lowry. Give me some open-voiced chords and progressions that create a sense of space and atmosphere. \"");

    // One block from the middle of each example popup stands for the rest; both sets are expected
    // to have the same font and the same read-only setup.
    for (auto* block : { &modifyExamples.examples[3], &promptExamples.examples[5] })
    {
        EXPECT_TRUE (block->isReadOnly());
        EXPECT_FALSE (block->isCaretVisible());
        EXPECT_FALSE (block->areScrollbarsShown());
        EXPECT_EQ (block->getFont().getHeight(), 19.0f);
    }

    UpdateAvailableComponent update;
    EXPECT_EQ (update.title.getText(), "Update Available");
    EXPECT_EQ (update.versionLabel.getText(), versionLine ("1.5.0"));
    EXPECT_EQ (update.noteLabel.getText(), "Please check the website for the full list of changes.");
    EXPECT_EQ (update.downloadButton.getButtonText(), "Download now");
    EXPECT_EQ (update.downloadButton.getComponentID(), "yesButton");
    EXPECT_EQ (update.title.getFont().getHeight(), 24.0f);
    EXPECT_EQ (update.versionLabel.getFont().getHeight(), 22.0f);
    EXPECT_EQ (update.versionLabel.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (update.versionLabel.findColour (juce::Label::textColourId), white);

    NeedMoreCreditsComponent credits;
    EXPECT_EQ (credits.title.getText(), "Need More Credits?");
    EXPECT_EQ (credits.buyLabel.getText(), "You can buy more credits on our website");
    EXPECT_EQ (credits.freeLabel.getText(), "Or you can earn credits for free");
    EXPECT_EQ (credits.surveyLink.getButtonText(), "Fill out this survey to earn 15 credits");
    EXPECT_EQ (credits.referralLink.getButtonText(), "Invite friends with your referral link to earn 10 credits each");
    EXPECT_EQ (credits.surveyLink.findColour (juce::HyperlinkButton::textColourId), yellow);
    EXPECT_EQ (credits.closeButton.getComponentID(), "dismissButton");
    EXPECT_EQ (credits.buyButton.getComponentID(), "yesButton");

    // The children in the order they are added: the buy button right after its line.
    const juce::Component* order[] = { &credits.title, &credits.buyLabel, &credits.buyButton, &credits.freeLabel,
                                       &credits.surveyLink, &credits.referralLink, &credits.closeButton };

    // Child indexes run from back to front in the order of adding, so this pins the sequence and
    // not the position on the panel, which the placement table covers.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (credits.getChildComponent (i), order[i]) << i;

    GeneratingComponent generating;
    EXPECT_EQ (generating.messageLabel.getText(), "Generating new chords...");
    EXPECT_EQ (generating.messageLabel.getFont().getHeight(), 22.0f);
    EXPECT_EQ (generating.messageLabel.findColour (juce::Label::textColourId), yellow);
}

TEST (InformationPopups, ExamplesStayInEnglishEverythingElseFollowsTheLanguage)
{
    // Both scoped objects are in place before the first popup is built, and they last until the
    // popups are gone. The version goes into the label unchanged, whatever the language.
    const ScopedLatestVersion latest ("2.0.1");
    const ScopedLanguage german ("de");

    ChordInspirationComponent modifyExamples;
    EXPECT_EQ (modifyExamples.title.getText(), "Chord modification examples");
    EXPECT_EQ (modifyExamples.examples[1].getText(), "- \"Give me different chord voicings\"");
    EXPECT_EQ (modifyExamples.gotItButton.getButtonText(), "Alles klar!");

    NewChordInspirationComponent promptExamples;
    // The title of the prompt examples is translated, while the prompts themselves and the title
    // of the modification examples stay in English.
    EXPECT_EQ (promptExamples.title.getText(), juce::String (juce::CharPointer_UTF8 ("Beispiel-Prompts f\xc3\xbcr Akkorde")));
    EXPECT_EQ (promptExamples.examples[2].getText(), "\"Can you suggest some chords for a mellow R&B song?\"");
    EXPECT_EQ (promptExamples.gotItButton.getButtonText(), "Alles klar!");

    UpdateAvailableComponent update;
    EXPECT_EQ (update.title.getText(), juce::String (juce::CharPointer_UTF8 ("Update verf\xc3\xbc" "gbar")));
    EXPECT_EQ (update.versionLabel.getText(), versionLine ("2.0.1"));
    EXPECT_NE (update.noteLabel.getText(), "Please check the website for the full list of changes.");
    EXPECT_NE (update.downloadButton.getButtonText(), "Download now");

    NeedMoreCreditsComponent credits;
    // These English texts are also the keys for the translation lookup, and they must stand in the
    // same order as the shown texts below, since the loop compares them by index.
    const juce::String english[] = { "Need More Credits?", "You can buy more credits on our website",
                                     "Or you can earn credits for free", "Fill out this survey to earn 15 credits",
                                     "Invite friends with your referral link to earn 10 credits each", "Buy credits" };
    const juce::String shown[] = { credits.title.getText(), credits.buyLabel.getText(), credits.freeLabel.getText(),
                                   credits.surveyLink.getButtonText(), credits.referralLink.getButtonText(),
                                   credits.buyButton.getButtonText() };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (shown[i], juce::translate (english[i]));
        // juce::translate returns its argument when it finds no translation, so the equality above
        // would also hold for a missing entry. This line makes sure that a German text exists.
        EXPECT_NE (shown[i], english[i]);
    }

    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "e" of "en" would be read as part of the escape.
    EXPECT_EQ (credits.closeButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("Schlie\xc3\x9f" "en")));

    GeneratingComponent generating;
    EXPECT_EQ (generating.messageLabel.getText(), "Neue Akkorde werden generiert...");
}

TEST (InformationPopups, PanelsArePaintedInTheirLooks)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<juce::Component> popup;
        juce::Colour fill;
        juce::Colour outline;
        // The corner radius, which also serves as a sample position: the point (corner, corner) is
        // the centre of the corner's arc and so lies well within the fill.
        float corner;
    };

    Case cases[] = {
        { "modify examples", popupAtItsSize<ChordInspirationComponent>(),    black, grey, 20.0f },
        { "prompt examples", popupAtItsSize<NewChordInspirationComponent>(), black, grey, 20.0f },
        { "update",          popupAtItsSize<UpdateAvailableComponent>(),     black, grey, 20.0f },
        { "credits",         popupAtItsSize<NeedMoreCreditsComponent>(),     black, grey, 20.0f },
        { "generating",      popupAtItsSize<GeneratingComponent>(),          juce::Colour (0xff1a1a1a), juce::Colour (0xff4b4b4b), 10.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto image = renderComponent (*c.popup, backdrop);
        const auto w = image.getWidth();
        const auto h = image.getHeight();

        // The point (1, 1) is outside both radii: for 20 it lies about 26 from the arc's centre,
        // for 10 about 12. The backdrop must show there unchanged. The fill is exact too, while
        // the outline, sampled on the outermost pixels, has a tolerance of 70.
        EXPECT_TRUE (pixelsMatch (image, { { "outside the rounded corner", { 1, 1 }, backdrop, 0 },
                                           { "fill",                        { 8, h / 2 }, c.fill, 0 },
                                           { "left outline",                { 0, h / 2 }, c.outline, 70 },
                                           { "bottom outline",              { w / 2, h - 1 }, c.outline, 70 },
                                           { "inside the corner's curve",   { (int) c.corner, (int) c.corner }, c.fill, 0 } }));
    }
}

//==============================================================================
TEST (Overlay, PlacesEveryPopupAndItsCloseButtonOnThePage)
{
    struct Case
    {
        Popup popup;
        juce::Rectangle<int> content;
        juce::Rectangle<int> close;   // empty: no close button shown
        juce::String closeText;
    };

    // Panels are centred with halves rounded down: 650 high gives (733 - 650) / 2 = 41.5, so 41.
    // The chord library fills the page instead. The close button reaches past the panel's right
    // edge: it spans 605 to 695 where the example panels end at 665.
    const Case cases[] = {
        { Popup::chordLibrary,        { 0, 0, 830, 733 },    { 745, 19, 80, 30 },  "Close" },
        { Popup::chordInspiration,    { 165, 41, 500, 650 }, { 605, 56, 90, 34 },  "" },
        { Popup::newChordInspiration, { 165, 56, 500, 620 }, { 605, 71, 90, 34 },  "" },
        { Popup::generating,          { 190, 261, 450, 210 }, {},                  "" },
        { Popup::viewHistory,         { 75, 86, 680, 560 },  { 695, 115, 90, 34 }, "" },
        { Popup::updateAvailable,     { 185, 256, 460, 220 }, { 590, 271, 90, 34 }, "" },
        { Popup::needMoreCredits,     { 177, 174, 475, 385 }, { 597, 189, 90, 34 }, "" },
    };

    // Each value on a fresh overlay, and all of them in turn on one.
    OverlayPage reused;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.popup);
        OverlayPage fresh;

        // The reused page shows that nothing is left over from the popup before: the chord
        // library's "Close" must give way to an empty text, and the button hidden for the
        // generating popup must come back for the next one.
        for (auto* page : { &fresh, &reused })
        {
            page->show (c.popup);
            auto& overlay = page->overlay;

            EXPECT_EQ (overlay.popup, c.popup);
            EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 830, 733));
            ASSERT_NE (overlay.content, nullptr);
            EXPECT_EQ (overlay.content->getBounds(), c.content);
            // The count is 2 for the generating popup as well: its close button is hidden but
            // remains a child of the overlay.
            ASSERT_EQ (overlay.getNumChildComponents(), 2);
            EXPECT_EQ (overlay.getChildComponent (0), overlay.content.get());

            if (c.close.isEmpty())
            {
                EXPECT_FALSE (overlay.closeButton.isVisible());
                // Moves on to the other page, not to the next case, so the hidden button is
                // checked on the fresh and on the reused overlay.
                continue;
            }

            EXPECT_EQ (overlay.getChildComponent (1), &overlay.closeButton);
            EXPECT_TRUE (overlay.closeButton.isVisible());
            EXPECT_EQ (overlay.closeButton.getBounds(), c.close);
            EXPECT_EQ (overlay.closeButton.getButtonText(), c.closeText);
            EXPECT_EQ (overlay.closeButton.getComponentID(), "closeButton");
            EXPECT_EQ (&overlay.closeButton.getLookAndFeel(), CustomLookAndFeel::getInstance());
        }
    }

    // The close button of the chord library is a translated word beside the cross.
    const ScopedLanguage german ("de");
    OverlayPage page;
    page.show (Popup::chordLibrary);
    EXPECT_EQ (page.overlay.closeButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("Schlie\xc3\x9f" "en")));
}

TEST (Overlay, EachShowingBuildsAFreshPopupAndCloseKeepsItAlive)
{
    OverlayPage page;
    // Zero stands for no popup shown yet; it is none of the values in the placement table.
    EXPECT_EQ ((int) page.overlay.popup, 0);
    EXPECT_EQ (page.overlay.content, nullptr);
    EXPECT_EQ (page.overlay.getNumChildComponents(), 0);

    page.show (Popup::needMoreCredits);
    // A SafePointer turns null when its component is deleted, so it can tell a popup that was
    // merely taken off the page from one that was destroyed.
    juce::Component::SafePointer<juce::Component> first (page.overlay.content.get());

    // A popup's own dismissing control takes the overlay off the page; the popup lives on.
    auto* credits = dynamic_cast<NeedMoreCreditsComponent*> (page.overlay.content.get());
    ASSERT_NE (credits, nullptr);
    // triggerClick posts the click instead of running it at once, so the count can be read only
    // after messages have been pumped.
    credits->closeButton.triggerClick();
    pumpUntil ([&] { return page.closes == 1; });
    EXPECT_EQ (page.closes, 1);
    EXPECT_FALSE (page.overlayShown());
    // The close handler runs inside the click of a button that belongs to the popup. Deleting the
    // popup there would destroy the button during its own callback, so the content has to survive
    // until the next showing.
    EXPECT_NE (first, nullptr);
    EXPECT_EQ (page.overlay.popup, Popup::needMoreCredits);

    // Showing again replaces it.
    page.show (Popup::needMoreCredits);
    // The new content has the same type as the old one, so only the cleared pointer proves that a
    // fresh popup was built.
    EXPECT_EQ (first, nullptr);
    EXPECT_TRUE (page.overlayShown());

    // So does showing another popup while one is shown, in place.
    juce::Component::SafePointer<juce::Component> second (page.overlay.content.get());
    page.show (Popup::updateAvailable);
    EXPECT_EQ (second, nullptr);
    EXPECT_NE (dynamic_cast<UpdateAvailableComponent*> (page.overlay.content.get()), nullptr);
    // The last child is the frontmost one, so the overlay must still cover everything else on the
    // page after its content was swapped.
    EXPECT_EQ (page.getChildComponent (page.getNumChildComponents() - 1), &page.overlay);

    // The overlay's own close button ends the same way.
    page.overlay.closeButton.triggerClick();
    pumpUntil ([&] { return page.closes == 2; });
    EXPECT_EQ (page.closes, 2);
    EXPECT_FALSE (page.overlayShown());
}

TEST (Overlay, ExamplePopupsGotItClosesThem)
{
    for (auto p : { Popup::chordInspiration, Popup::newChordInspiration })
    {
        SCOPED_TRACE ((int) p);
        OverlayPage page;
        page.show (p);
        // Stays null if the content is neither of the two example popups, and the assertion below
        // then stops the test before the pointer is used.
        juce::Button* gotIt = nullptr;

        if (auto* modify = dynamic_cast<ChordInspirationComponent*> (page.overlay.content.get()))
            gotIt = &modify->gotItButton;
        else if (auto* prompts = dynamic_cast<NewChordInspirationComponent*> (page.overlay.content.get()))
            gotIt = &prompts->gotItButton;

        ASSERT_NE (gotIt, nullptr);
        gotIt->triggerClick();
        pumpUntil ([&] { return page.closes == 1; });
        EXPECT_FALSE (page.overlayShown());
    }
}

TEST (Overlay, DimsThePageBehindThePanel)
{
    OverlayPage page;
    page.show (Popup::updateAvailable);
    const auto image = renderComponent (page, backdrop);

    // The page's own fill under black at 0.8 opacity, the panel black.
    const auto dimmed = juce::Colour (0xff1a1a1a).interpolatedWith (black, 0.8f);
    // The first point lies left of and above the panel, which starts at (185, 256); the second
    // lies inside it.
    EXPECT_TRUE (pixelsMatch (image, { { "dimmed page", { 50, 50 }, dimmed, 2 },
                                       { "panel",       { 200, 300 }, black, 0 } }));
}

TEST (OverlayInWindow, ClicksOnTheDimmedAreaReachNothingBelow)
{
    OverlayPage page;
    juce::TextButton below ("below");
    int belowClicks = 0;
    below.onClick = [&] { ++belowClicks; };
    // Added before the overlay, so the overlay lies in front of it.
    page.addAndMakeVisible (below);
    below.setBounds (20, 20, 100, 40);
    page.show (Popup::needMoreCredits);

    TestWindow window (page, 830, 733);
    // The first point is the middle of the covered button, and the second is below the panel,
    // which ends at 174 + 385 = 559. Neither may close the popup or reach the page.
    window.click (juce::Point<int> (70, 40));
    window.click (juce::Point<int> (415, 700));

    EXPECT_EQ (belowClicks, 0);
    EXPECT_TRUE (page.overlayShown());
    EXPECT_EQ (page.closes, 0);

    window.click (page.overlay.closeButton);
    EXPECT_FALSE (page.overlayShown());
    // The same button does react once the overlay is gone, which shows that the zero above was due
    // to the overlay and not to a button that could not be clicked.
    window.click (below);
    EXPECT_EQ (belowClicks, 1);
}

// A click anywhere in a popup (on its panel, its text, a button or the close cross) leaves
// the keys with the overlay: the framework gives a click on the panel to the panel's first
// button, which would fire on Return and open a web page no one chose.
TEST (OverlayInWindow, AClickInAPopupLeavesTheKeysWithTheOverlayAndReturnFiresNoButton)
{
    struct Case
    {
        const char* where;
        Popup popup;
        // A function and not a component pointer, because the popup is built only when the case is
        // shown. The casts work on references, so content of the wrong type throws instead of
        // giving null.
        std::function<juce::Component& (OverlayComponent&)> clicked;
        int pagesOpened;   // by the click itself
    };

    const auto panel = [] (OverlayComponent& o) -> juce::Component& { return *o.content; };
    const auto downloadButton = [] (OverlayComponent& o) -> juce::Component&
    {
        return dynamic_cast<UpdateAvailableComponent&> (*o.content).downloadButton;
    };
    const auto buyButton = [] (OverlayComponent& o) -> juce::Component&
    {
        return dynamic_cast<NeedMoreCreditsComponent&> (*o.content).buyButton;
    };
    const auto title = [] (OverlayComponent& o) -> juce::Component&
    {
        return dynamic_cast<NeedMoreCreditsComponent&> (*o.content).title;
    };

    const Case cases[] = {
        { "the update notice's panel",        Popup::updateAvailable,  panel,          0 },
        { "the update notice's button",       Popup::updateAvailable,  downloadButton, 1 },
        { "the credits notice's panel",       Popup::needMoreCredits,  panel,          0 },
        { "the credits notice's title",       Popup::needMoreCredits,  title,          0 },
        { "the credits notice's first button", Popup::needMoreCredits, buyButton,      1 },
        { "an example popup's panel",         Popup::chordInspiration, panel,          0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        OverlayPage page;
        // The window comes before the showing, so the overlay appears on a page already on screen.
        // A component can hold the keyboard focus only while it is showing.
        TestWindow window (page, 830, 733);
        WebPageRecorder pages;
        page.show (c.popup);
        // With false, only the overlay itself counts and not a focused child. Without this
        // starting point, the check after the click could not tell whether the click had left the
        // keys where they were.
        ASSERT_TRUE (page.overlay.hasKeyboardFocus (false));

        window.click (c.clicked (page.overlay));
        EXPECT_EQ (pages.addresses().size(), c.pagesOpened);
        // The focused component can be null, so the message tests for that before it reads the ID.
        EXPECT_TRUE (page.overlay.hasKeyboardFocus (false)) << "the keys went to "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getComponentID() : "nothing");

        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey));
        // A focused juce::Button answers Return with a click that is posted, not run at once, so
        // the pages are counted again only after this.
        TestWindow::settle();
        EXPECT_EQ (pages.addresses().size(), c.pagesOpened) << "a key fired a button";
        EXPECT_TRUE (page.overlayShown());
        EXPECT_EQ (page.closes, 0);
    }
}

TEST (OverlayInWindow, WebPagesOfTheUpdateAndCreditsPopupsOpenAndThePopupsStay)
{
    OverlayPage page;
    TestWindow window (page, 830, 733);
    WebPageRecorder pages;

    page.show (Popup::updateAvailable);
    auto* update = dynamic_cast<UpdateAvailableComponent*> (page.overlay.content.get());
    ASSERT_NE (update, nullptr);
    window.click (update->downloadButton);
    // The second click must open the page again, which is why the download address is expected
    // twice in the list.
    window.click (update->downloadButton);
    EXPECT_TRUE (page.overlayShown());

    // Replaces the content and thereby destroys the update popup, so the pointer to it must not be
    // used from here on.
    page.show (Popup::needMoreCredits);
    auto* credits = dynamic_cast<NeedMoreCreditsComponent*> (page.overlay.content.get());
    ASSERT_NE (credits, nullptr);
    window.click (credits->buyButton);
    window.click (credits->surveyLink);
    window.click (credits->referralLink);
    EXPECT_TRUE (page.overlayShown());
    EXPECT_EQ (page.closes, 0);

    const auto download = WebPages::sitePage ("/orvel-desktop-download").toString (true);
    // The list is compared in order, so the addresses must stand in the order of the clicks: two
    // downloads, then plans, survey and account.
    EXPECT_EQ (pages.addresses(), (juce::StringArray { download, download,
                                                       WebPages::sitePage ("/orvel#plans").toString (true),
                                                       WebPages::survey().toString (true),
                                                       WebPages::sitePage ("/account-overview").toString (true) }));
    // The list above is built with the same sitePage call, so this checks the path apart from it.
    EXPECT_TRUE (download.endsWith ("/orvel-desktop-download"));

    window.click (credits->closeButton);
    EXPECT_FALSE (page.overlayShown());
    EXPECT_EQ (page.closes, 1);
}

//==============================================================================
TEST (OverlayPictures, EveryPopupOnThePage)
{
    // Fixes the version text in the update popup's picture, so that it doesn't vary with the state
    // of the application.
    const ScopedLatestVersion latest ("1.5.0");

    const std::pair<const char*, Popup> popups[] = {
        { "popup-modify-examples", Popup::chordInspiration },
        { "popup-prompt-examples", Popup::newChordInspiration },
        { "popup-generating",      Popup::generating },
        { "popup-update",          Popup::updateAvailable },
        { "popup-need-credits",    Popup::needMoreCredits },
    };

    for (const auto& [name, popup] : popups)
    {
        // A structured binding can't be captured by a lambda in C++17, so the value is copied into
        // an ordinary variable first.
        const auto p = popup;
        const auto written = writePictures (name, [p]
        {
            // Each call builds a new page and gives it away, so no picture shares state with
            // another.
            auto page = std::make_unique<OverlayPage>();
            page->show (p);
            return page;
        });

        for (const auto& file : written)
            EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    }
}
