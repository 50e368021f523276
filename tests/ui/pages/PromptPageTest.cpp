#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/popups/NewChordInspirationComponent.h"
#include "ui/pages/PromptBuilder.h"
#include "support/RequestsEnded.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "support/SessionReplies.h"
#include "ui/support/Layout.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/PluginWithFakeService.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
    constexpr const char* token = "tok-p";


    constexpr const char* sessionsPath = "/api/sessions";

    // A signed-in account that has never generated.
    juce::String signedInWithoutHistory()
    {
        // There is no chordBankHistory key here, so the history starts empty and the first reply
        // brings its size to 1 rather than 6.
        return "{\"apiToken\": \"" + juce::String (token) + "\", \"credits\": 5, \"lang\": \"en\"}";
    }

    // The editor's part for the page: shows it as its only child at the window's size and
    // records the routes it is asked for.
    struct EditorFrame : juce::Component
    {
        explicit EditorFrame (VornorvelAudioProcessor& processor)
            : app (processor.app),
              page (processor)
        {
            page.onBack = [this] { app.routeChanged.sendAsync (Route::main); };
            // The callback writes into routes through this, so the returned token is kept as a
            // member for as long as the frame lives.
            routeToken = app.routeChanged.subscribe ([this] (Route r) { routes.add ((int) r); });
            setSize (830, 733);
            show();
        }

        void show()
        {
            // On a second show the size is unchanged, so JUCE makes no resized() call here.
            // Whatever the page refreshes when shown again has to come from being added back as a
            // child.
            page.setBounds (getLocalBounds());
            addAndMakeVisible (page);
        }

        // Removing a child does not delete it. The page is a member of the frame and keeps its
        // prompt, error and running work while hidden.
        void hide() { removeChildComponent (&page); }

        // isVisible() reads only the button's own flag, so this also works for a frame that was
        // never put on the desktop, where isShowing() would be false. The parent is checked as
        // well, because a button taken out of the page can still have its flag set.
        bool closeOffered() const { return page.closeButton.getParentComponent() == &page && page.closeButton.isVisible(); }

        OrvelApp& app;
        PromptBuilder page;
        juce::Array<int> routes;
        // As the last member this is destroyed first, before the routes array that the callback
        // writes to.
        std::shared_ptr<int> routeToken;
    };

    int textWidth19 (const juce::String& text)
    {
        // Rounded up, so a box of this width is never a fraction of a pixel narrower than the
        // text.
        return (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (text));
    }

    // A bank code for a history entry is its zero-based index with bit 56 set, so historyCode (5)
    // is 0x0100000000000005.
    uint64_t historyCode (uint64_t i) { return i | (1ull << 56); }
}

//==============================================================================
TEST (PromptPage, LayoutOfTheWindowSizedPage)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    EditorFrame frame (plugin.processor());
    auto& page = frame.page;

    // The two widths depend on the text, so the top row is worked out from its right edge at 800.
    // With a close button 80 wide, it starts at 720 and the credits badge ends at 710, leaving the
    // gap of 10.
    const auto b = page.closeButton.textWidth + 36;
    const auto c = page.creditsBadge.getNeededWidth();
    const auto t = textWidth19 ("Need inspiration?");

    // Each rectangle is x, y, width, height. The hint takes the bottom 50 of the prompt box: the
    // box ends at 158 + 276 = 434 and the hint starts at 384.
    EXPECT_TRUE (placedAsTable ({ { "version",          &page.versionLabel,      { 135, 27, 100, 20 } },
                                  { "close",            &page.closeButton,       { 800 - b, 19, b, 30 } },
                                  { "credits",          &page.creditsBadge,      { 800 - b - c - 10, 19, c, 28 } },
                                  { "title",            &page.titleLabel,        { 25, 118, 780, 20 } },
                                  { "prompt",           &page.promptEditor,      { 30, 158, 770, 276 } },
                                  { "hint",             &page.hintLabel,         { 40, 384, 770, 50 } },
                                  { "Need inspiration", &page.inspirationButton, { 30, 459, t + 9, 25 } },
                                  { "error",            &page.errorLabel,        { 335, 459, 150, 25 } },
                                  { "Generate",         &page.generateButton,    { 690, 459, 110, 35 } },
                                  { "footer",           &page.footer,            { 0, 703, 830, 30 } } }));

    // The hint lies on top of the prompt box.
    EXPECT_GT (page.getIndexOfChildComponent (&page.hintLabel), page.getIndexOfChildComponent (&page.promptEditor));

    // A short page: no row reaches past its bottom.
    page.setSize (830, 400);
    // Rows are cut at the page's bottom edge: 158 + 242 and 384 + 16 both give 400. The Generate
    // row would start at 459, so nothing is left of it, while the footer stays attached to the
    // bottom at 400 - 30 = 370.
    EXPECT_EQ (page.promptEditor.getBounds(), juce::Rectangle<int> (30, 158, 770, 242));
    EXPECT_EQ (page.hintLabel.getBounds(), juce::Rectangle<int> (40, 384, 770, 16));
    EXPECT_EQ (page.generateButton.getHeight(), 0);
    EXPECT_EQ (page.footer.getBounds(), juce::Rectangle<int> (0, 370, 830, 30));
}

TEST (PromptPage, TextsAndLooks)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    EditorFrame frame (plugin.processor());
    auto& page = frame.page;

    EXPECT_EQ (page.versionLabel.getText(), "V1.4.2");
    EXPECT_EQ (page.versionLabel.findColour (juce::Label::textColourId), juce::Colour (0xff9f9f9f));
    EXPECT_EQ (page.titleLabel.getText(), "Generate new chord bank");
    EXPECT_EQ (page.titleLabel.findColour (juce::Label::textColourId), juce::Colour (0xffa9c1ff));
    EXPECT_EQ (page.hintLabel.getText(),
               "Example: \"Give me neo-soul chords in the style of the Ostrovians.\", \"Jazz chords in the style of Gideon Hart.\",\n\"Pop chord progressions in the key of C major\"");
    EXPECT_EQ (page.promptEditor.getComponentID(), "userPrompt");
    EXPECT_TRUE (page.promptEditor.isMultiLine());
    // The editor is multi-line so that long prompts wrap, but Return must stay free to submit the
    // prompt.
    EXPECT_FALSE (page.promptEditor.getReturnKeyStartsNewLine());
    // The order is top, left, bottom, right. The bottom 60 is the hint's 50 plus the same 10 that
    // the other sides have.
    EXPECT_EQ (page.promptEditor.getBorder(), juce::BorderSize<int> (10, 10, 60, 10));   // the hint covers the bottom 50
    EXPECT_EQ (page.promptEditor.getTooltip(), "Type chords here");
    EXPECT_EQ (page.inspirationButton.getComponentID(), "examplePromptsButton");
    EXPECT_EQ (page.generateButton.getButtonText(), "Generate");
    EXPECT_TRUE (page.generateButton.getComponentID().isEmpty());
    EXPECT_EQ (page.closeButton.getButtonText(), "Close");
    EXPECT_EQ (page.closeButton.getComponentID(), "closeButton");
    EXPECT_FALSE (page.errorLabel.isVisible());

    // The sampled point lies between the top row, which ends at y 49, and the title, which starts
    // at 118, so only the page's own fill can be there.
    const auto image = renderComponent (page);
    EXPECT_TRUE (pixelsMatch (image, { { "page fill", { 400, 80 }, juce::Colour (0xff1a1a1a), 0 } }));
}

TEST (PromptPage, AnEmptyPromptStaysOnThePageWithItsError)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    EditorFrame frame (plugin.processor());
    auto& page = frame.page;

    // The editor has not been touched, so this is the empty case.
    page.generateChords();

    EXPECT_TRUE (page.errorLabel.isVisible());
    EXPECT_EQ (page.errorLabel.getText(), "No prompt was provided");
    EXPECT_EQ (page.errorLabel.findColour (juce::Label::textColourId), juce::Colour (0xffff6262));

    const auto image = renderComponent (page);
    // A visible label with the right colour could still be covered or left undrawn, so the
    // rendered pixels are searched too. The small tolerance allows for smoothed glyph edges that
    // do not reach the full colour.
    EXPECT_LE (nearestColourDistance (image, page.errorLabel.getBounds(), juce::Colour (0xffff6262)), 12);

    // Checking that nothing was sent means little while a request could still be under way, so the
    // wait comes first.
    waitUntilRequestsEnd (plugin.app().api);
    EXPECT_TRUE (frame.routes.isEmpty());
    EXPECT_TRUE (plugin.service().requests().empty());

    // Translated.
    const ScopedLanguage german ("de");
    // Built after the language is switched, so the result does not depend on whether the page
    // looks up its texts when constructed or when the error is raised.
    PromptBuilder germanPage (plugin.processor());
    germanPage.generateChords();
    EXPECT_EQ (germanPage.errorLabel.getText(), "Kein Prompt eingegeben");
}

TEST (PromptPage, TheErrorLineIsNeverCutOffInAnyLanguage)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));

    for (const auto& language : languages)
    {
        SCOPED_TRACE (language.code);
        const ScopedLanguage scoped (language.code);
        // A new frame for each language, built inside the language's scope, so no text or width
        // carries over from the one before.
        EditorFrame frame (plugin.processor());
        auto& label = frame.page.errorLabel;
        frame.page.generateChords();

        // Centred where the table puts the line, 150 wide unless the text needs more.
        EXPECT_EQ (label.getBounds().getCentreX(), 410);
        // The usual box is 335 to 485, with its centre at 410. A longer text must widen it equally
        // on both sides: at 200 wide it would run from 310 to 510.
        EXPECT_EQ (label.getY(), 459);
        EXPECT_GE (label.getWidth(), 150);

        const auto room = (float) (label.getWidth() - label.getBorderSize().getLeftAndRight());
        // JUCE squeezes label text horizontally down to this factor before cutting it off. With a
        // factor of 0.7, a text 160 wide needs only 112, so it still fits the normal box.
        EXPECT_LE ((float) textWidth19 (label.getText()) * juce::Font::getDefaultMinimumHorizontalScaleFactor(), room);

        // A box left at 150 may rely on squeezing, but once it has been widened the text must fit
        // at its full width.
        if (label.getWidth() > 150)
        {
            EXPECT_LE ((float) textWidth19 (label.getText()), room);
        }

        // Growing from the centre brings the label closer to both neighbours in the row, so each
        // side is checked. Generate starts at 690, which limits the width to less than 560.
        EXPECT_LT (frame.page.inspirationButton.getRight(), label.getX());
        EXPECT_LT (label.getRight(), frame.page.generateButton.getX());
    }
}

TEST (PromptPage, APromptGoesToTheMainPageAndItsBankBecomesCurrent)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    plugin.service().reply ("POST", sessionsPath, 200, threeChords, 200);
    EditorFrame frame (plugin.processor());
    auto& page = frame.page;

    // Raises the empty-prompt error on purpose, so that the check below shows a valid prompt
    // removing it.
    page.generateChords();
    page.promptEditor.setText ("folk chords");
    page.generateChords();

    // The earlier error goes, the prompt is sent and cleared, the window is asked for the
    // main page in a later message.
    EXPECT_FALSE (page.errorLabel.isVisible());
    EXPECT_TRUE (page.promptEditor.isEmpty());
    // The message loop has not run since generateChords(), so a route sent with sendAsync() cannot
    // have arrived yet.
    EXPECT_TRUE (frame.routes.isEmpty());
    ASSERT_TRUE (pumpUntil ([&] { return frame.routes.contains ((int) Route::main); }));

    // The five existing entries have indices 0 to 4, so the new bank is selected at index 5.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.processor().getBankStateCode() == historyCode (5); }));
    const auto bank = plugin.processor().getCurrentBank();
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->name, "folk chords");
    // This compares pointers: the current bank must be the very object the history holds, not an
    // equal copy.
    EXPECT_EQ (bank, plugin.newestEntry().bank);

    const auto requests = plugin.service().requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[0].bodyText()))["message"].toString(), "folk chords");
}

TEST (PromptPage, AFailedReplySelectsNothing)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    plugin.service().reply ("POST", sessionsPath, 402, "{}");
    // Selecting an older entry first gives the test something to lose. If the failed reply
    // selected anything else, the code would no longer be that of index 2.
    plugin.processor().selectHistoryBank (2);
    EditorFrame frame (plugin.processor());

    bool ended = false;
    // Registered before the request starts, so its end cannot be missed. The unique_ptr owns the
    // returned listener and is destroyed before the flag it writes to.
    auto listener = std::unique_ptr<OrvelChangeListener> (plugin.app().generatingChanged.on ([&ended] (bool on) { ended = ! on; }));
    frame.page.promptEditor.setText ("p");
    frame.page.generateChords();
    ASSERT_TRUE (pumpUntil ([&] { return ended; }));
    waitUntilRequestsEnd (plugin.app().api);

    EXPECT_EQ (plugin.processor().getBankStateCode(), historyCode (2));
    // The prompt is cleared when it is sent, and a failed reply does not bring it back.
    EXPECT_TRUE (frame.page.promptEditor.isEmpty());
}

TEST (PromptPage, ARequestRefusedBeforeItLeavesKeepsThePrompt)
{
    // Nobody signed in: the window still goes to the main page, nothing is sent.
    {
        PluginWithFakeService plugin;
        // Called without an account, unlike the other tests, so the request is turned down before
        // it reaches the service.
        ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks()));
        EditorFrame frame (plugin.processor());

        frame.page.promptEditor.setText ("folk");
        frame.page.generateChords();
        EXPECT_EQ (frame.page.promptEditor.getText(), "folk");
        ASSERT_TRUE (pumpUntil ([&] { return frame.routes.contains ((int) Route::main); }));
        EXPECT_TRUE (plugin.service().requests().empty());
    }

    // Another request running: refused, its text raised, the prompt kept.
    {
        PluginWithFakeService plugin;
        ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
        plugin.service().reply ("POST", sessionsPath, 200, threeChords, 300);
        EditorFrame frame (plugin.processor());
        juce::StringArray errors;
        auto listener = std::unique_ptr<OrvelChangeListener> (plugin.app().errorChanged.on ([&errors] (std::tuple<bool, juce::String> e)
        {
            // The event carries a flag and a text. Only events with the flag set are collected, so
            // those that clear an error do not count.
            if (std::get<0> (e))
                errors.add (std::get<1> (e));
        }));

        // Started through the app and not the page, so the prompt below meets a request that is
        // already running.
        plugin.app().generateNewSession ("running", {});
        frame.page.promptEditor.setText ("folk");
        frame.page.generateChords();
        EXPECT_EQ (frame.page.promptEditor.getText(), "folk");
        // Comparing the whole array also checks that the refusal is reported exactly once.
        EXPECT_EQ (errors, juce::StringArray { "Unexpected server error" });

        // Only the running request adds an entry, taking the history from five to six. The refused
        // prompt adds none, and the request count below confirms it was not sent.
        ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));
        EXPECT_EQ (plugin.service().requests().size(), 1u);
    }
}

TEST (PromptPage, CloseIsOfferedWhenTheHistoryHoldsAnEntryAtTheTimeThePageIsShown)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (signedInWithoutHistory()));
    plugin.service().reply ("POST", sessionsPath, 200, threeChords);
    EditorFrame frame (plugin.processor());

    // A user who has never generated has nowhere to go back to.
    EXPECT_FALSE (frame.closeOffered());

    // The first bank arrives while the page is not shown (the window is on the main page).
    frame.page.promptEditor.setText ("first");
    frame.page.generateChords();
    // Hidden before the message loop runs, so the reply arrives while the page has no parent.
    // Close must then appear because the page is shown again, not because the history changed
    // under it.
    frame.hide();
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 1; }));

    // Starting a new session shows the page again: now it offers Close, in its place.
    frame.show();
    EXPECT_TRUE (frame.closeOffered());
    // Index 0 is the back of the stacking order. The button has to return to that position and not
    // simply be appended as the last child.
    EXPECT_EQ (frame.page.getChildComponent (0), &frame.page.closeButton);
    const auto b = frame.page.closeButton.textWidth + 36;
    EXPECT_EQ (frame.page.closeButton.getBounds(), juce::Rectangle<int> (800 - b, 19, b, 30));

    // Close goes back without sending anything.
    frame.routes.clear();
    // triggerClick() only posts the click, so the handler runs once the loop is pumped.
    frame.page.closeButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return frame.routes.contains ((int) Route::main); }));
    EXPECT_EQ (plugin.service().requests().size(), 1u);
}

TEST (PromptPage, ThePageGoingAwayWhileARequestRunsLosesNothing)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    plugin.service().reply ("POST", sessionsPath, 200, threeChords, 300);
    plugin.processor().selectHistoryBank (3);

    {
        EditorFrame frame (plugin.processor());
        frame.page.promptEditor.setText ("closed window");
        frame.page.generateChords();
        // The service must have received the request before the scope ends. Otherwise the frame
        // might be destroyed before anything was in flight, and the test would miss the case it is
        // about.
        ASSERT_TRUE (plugin.service().waitForRequests (1));
    }

    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));
    waitUntilRequestsEnd (plugin.app().api);
    EXPECT_EQ (plugin.newestEntry().bank->name, "closed window");
    // The new bank joins the history but is not selected. With the page alive it would have become
    // current, as the earlier test shows; with the page gone, the user's choice of index 3 stands.
    EXPECT_EQ (plugin.processor().getBankStateCode(), historyCode (3));
    EXPECT_EQ ((int) plugin.app().savedChordBanks.size(), 0);
    // The sixth entry must also reach the saved settings, so the result survives more than this
    // session.
    EXPECT_EQ (plugin.env.savedSettings()["chordBankHistory"].size(), 6);
}

TEST (PromptPageInWindow, ReturnSubmitsLikeGenerateAndNeverBreaksTheLine)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    plugin.service().reply ("POST", sessionsPath, 200, threeChords);
    EditorFrame frame (plugin.processor());
    TestWindow window (frame, 830, 733);
    auto& page = frame.page;

    // Clicks on the hint over the bottom of the box reach the box.
    window.click (window.centreOf (page.hintLabel));
    EXPECT_TRUE (page.promptEditor.hasKeyboardFocus (false));
    window.typeText ("jazz");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    // The second prompt has to wait for this reply, because a request made while another is
    // running is refused.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));
    EXPECT_TRUE (page.promptEditor.isEmpty());

    window.click (page.promptEditor);
    window.typeText ("pop");
    window.click (page.generateButton);
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 7; }));

    const auto requests = plugin.service().requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[0].bodyText()))["message"].toString(), "jazz");
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[1].bodyText()))["message"].toString(), "pop");
    // Two replies add indices 5 and 6, and the later one ends up current.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.processor().getBankStateCode() == historyCode (6); }));
}

TEST (PromptPageInWindow, TypedTextThatFillsTheBoxEndsAboveTheHint)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    EditorFrame frame (plugin.processor());
    TestWindow window (frame, 830, 733);
    auto& page = frame.page;

    window.click (page.promptEditor);

    for (int i = 0; i < 30; ++i)
        window.typeText ("Jazz chords with extended harmony and a walking bass line, ");

    // A precondition: with too little text, the area under the hint would be empty whatever the
    // editor's border was.
    ASSERT_GT (page.promptEditor.getTextHeight(), page.promptEditor.getHeight()) << "the text does not fill the box";

    // Where the hint lies over the box, inside its outline: with the hint hidden, nothing
    // of the typed text is drawn there.
    const auto underHint = page.hintLabel.getBounds().getIntersection (page.promptEditor.getBounds().reduced (2));
    // The hint's own text is drawn in the same area and would be taken for typed text.
    page.hintLabel.setVisible (false);
    const auto image = renderComponent (page);
    EXPECT_TRUE (inkBounds (image, underHint, black, 60).isEmpty());

    // The text reaches down to just above it.
    EXPECT_TRUE (hasInk (image, underHint.withY (underHint.getY() - 35).withHeight (25), black, 60));
}

TEST (PromptPageInWindow, ExamplesOpenOverTheWholePageAndCloseLeavesThePrompt)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn (token))));
    EditorFrame frame (plugin.processor());
    TestWindow window (frame, 830, 733);
    auto& page = frame.page;

    window.click (page.promptEditor);
    window.typeText ("half a thought");
    window.click (page.inspirationButton);

    // The overlay is a child of the page only while it is open, so its parent tells whether it is
    // showing.
    ASSERT_EQ (page.overlay.getParentComponent(), &page);
    // The last child is drawn in front, so the overlay covers every other part of the page.
    EXPECT_EQ (page.getChildComponent (page.getNumChildComponents() - 1), &page.overlay);
    EXPECT_EQ (page.overlay.getBounds(), page.getLocalBounds());
    auto* examples = dynamic_cast<NewChordInspirationComponent*> (page.overlay.content.get());
    ASSERT_NE (examples, nullptr);
    // Centred in the page: (830 - 500) / 2 is 165, and (733 - 620) / 2 is 56.5, cut to 56.
    EXPECT_EQ (examples->getBounds(), juce::Rectangle<int> (165, 56, 500, 620));

    window.click (examples->gotItButton);
    EXPECT_EQ (page.overlay.getParentComponent(), nullptr);
    EXPECT_EQ (page.promptEditor.getText(), "half a thought");

    // Opened a second time to try the other way out, the overlay's own close button.
    window.click (page.inspirationButton);
    window.click (page.overlay.closeButton);
    EXPECT_EQ (page.overlay.getParentComponent(), nullptr);
    EXPECT_TRUE (plugin.service().requests().empty());
}

//==============================================================================
TEST (PromptPagePictures, PageWithAndWithoutItsError)
{
    struct Holder : juce::Component
    {
        explicit Holder (bool withError)
        {
            setSize (830, 733);
            page.setBounds (getLocalBounds());
            addAndMakeVisible (page);

            // The prompt is empty at this point, so this call only raises the error line and sends
            // nothing.
            if (withError)
                page.generateChords();
            else
                page.promptEditor.setText ("Give me some chords often used in folk music");
        }

        // Declared before the page, which is built from it. Members are destroyed in reverse
        // order, so the processor also outlives the page.
        VornorvelAudioProcessor processor;
        PromptBuilder page { processor };
    };

    // With a history, so that the page offers Close.
    auto& app = OrvelApp::getInstance();
    app.loadSettings();
    // Added after the settings are loaded, so it comes on top of whatever loading puts in the
    // history. One entry is enough for the page to offer Close.
    app.chordBankHistory.push_back (ChordBankResponse (ChordBankStatus::ok, {}));

    writePictures ("prompt-page", [] { return std::make_unique<Holder> (false); });
    writePictures ("prompt-page-error", [] { return std::make_unique<Holder> (true); });

    // The app instance is shared, so the extra entry is taken out again, and only after both
    // pictures have been made with it.
    app.chordBankHistory.pop_back();
}
