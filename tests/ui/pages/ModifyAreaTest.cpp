/*
 * Drives the chord-modify block on a bare page and checks its layout, texts, painting and answers
 * to user input. ModifyPage hosts the block, and SignedInPlugin supplies a processor whose
 * requests end at a fake service. A submitted prompt passes from the block through the application
 * to that service, and the outcome comes back as an overlay, a toast or an error line on the page.
 * Replies are queued before the prompt is submitted, and pumpUntil runs the message loop until a
 * result appears. The plug-in is declared before the pages that use its processor, so it outlives
 * them.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/popups/ChordInspirationComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/popups/GeneratingComponent.h"
#include "ui/pages/ModifyChordsComponent.h"
#include "ui/library/ViewHistoryComponent.h"
#include "support/RequestsEnded.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "support/SessionReplies.h"
#include "ui/support/Layout.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/PluginWithFakeService.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
    constexpr const char* token = "tok-m";


    // Where a modify goes while the first stored bank is current: the last part is that bank's
    // session.
    constexpr const char* modifyPath = "/api/sessions/s-First";

    // Where a modify of the bank that threeChords gives goes.
    constexpr const char* modifyNewPath = "/api/sessions/sess-new";
    // A new session is posted here, without a session id; generateNewSession uses it, a modify
    // does not.
    constexpr const char* sessionsPath = "/api/sessions";

    // The bank code of history entry i.
    uint64_t historyCode (uint64_t i) { return i | (1ull << 56); }

    // A plain page of the window's size holding the modify area where the main page
    // puts it, with the three callables the main page gives it.
    struct ModifyPage : juce::Component
    {
        // The block never adds its popups to itself: it hands them to these callables, so overlay
        // and toast become children of the page and are placed in page coordinates.
        explicit ModifyPage (VornorvelAudioProcessor& processor)
            : block (processor)
        {
            block.parentBounds = [this] { return getLocalBounds(); };
            block.addToParent = [this] (juce::Component& c) { addAndMakeVisible (c); };
            block.removeFromParent = [this] (juce::Component& c)
            {
                // A component that is not on this page is left alone, so the block may ask for a
                // removal without knowing whether the popup is showing.
                if (c.getParentComponent() == this)
                    removeChildComponent (&c);
            };

            addAndMakeVisible (block);
            setSize (830, 733);
            // The expected positions in the tests below follow from this size: 780 wide less 20 on
            // either side leaves 740 for the prompt line, and the toast's x of 265 is (830 - 300)
            // / 2.
            block.setBounds (25, 533, 780, 117);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1a)); }

        bool shows (const juce::Component& c) const { return c.getParentComponent() == this; }
        // The same overlay also carries the examples and the history, so being on the page is not
        // enough: the popup kind has to match too.
        bool generatingShown() const { return shows (block.overlay) && block.overlay.popup == Popup::generating; }

        // Types a prompt and submits it as Submit does.
        bool submit (const juce::String& prompt)
        {
            // Calls the handler directly, without a click or key press, so whatever the block does
            // at once can be checked on the next line without running the message loop.
            block.inputContainer.promptEditor.setText (prompt);
            block.inputContainer.modifyChords();
            return true;
        }

        ModifyChordsComponent block;
    };

    // A plug-in on the fake service, signed in, with the stored history's first bank
    // ("First", session "s-First") current.
    struct SignedInPlugin : PluginWithFakeService
    {
        // Signs in with the token and loads the stored history before the bank is selected;
        // selecting entry 0 is what makes modifyPath the target of the next modify. Gives false
        // when the base fails to start, so tests assert on it before going on.
        bool start()
        {
            if (! PluginWithFakeService::start (settingsWithHistoryAndPacks (signedIn (token))))
                return false;

            processor().selectHistoryBank (0);
            return true;
        }
    };

    // The width a text needs at font height 19, rounded up so that a fraction of a pixel is not
    // cut off: 120.2 gives 121.
    int textWidth19 (const juce::String& text)
    {
        return (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (text));
    }
}

//==============================================================================
TEST (ModifyArea, LayoutAtTheMainPagesSize)
{
    VornorvelAudioProcessor processor;
    ModifyPage page (processor);
    auto& block = page.block;

    // View history is as wide as its text plus 10 and is set against the right margin: it starts
    // at 760 - bw and so ends at 760, whatever the width of the font's text.
    const auto bw = block.historyButton.textWidth + 10;
    const auto inspirationWidth = textWidth19 ("Need inspiration?") + 9;

    // Worked through for 780 x 117: the title gets half of 740, which is 370. Taking 20 from the
    // height leaves 97, the title row takes 20 of it, and of the remaining 77 the prompt line's
    // part is capped at 50. Less 7 that is a height of 43, starting at 20 + 17 = 37.
    EXPECT_TRUE (placedAsTable ({ { "title",            &block.titleLabel,        { 16, 10, 370, 20 } },
                                  { "View history",     &block.historyButton,     { 760 - bw, 10, bw, 20 } },
                                  { "prompt line",      &block.inputContainer,    { 20, 37, 740, 43 } },
                                  { "Need inspiration", &block.inspirationButton, { 20, 92, inspirationWidth, 14 } } }));

    auto& line = block.inputContainer;
    // Bounds from here on are relative to the prompt line, which is 740 wide. Submit ends 7 before
    // its right edge: 740 - sw - 42 + sw + 35 = 733.
    const auto sw = line.submitButton.textWidth;
    // The editor gives way to a wide Submit text. With sw = 50 it is min (651, 630) = 630 wide and
    // ends at 640, while Submit starts at 648; the cap of 651 takes over once sw is below 29.
    EXPECT_TRUE (placedAsTable ({ { "editor", &line.promptEditor, { 10, 9, juce::jmin (651, 740 - sw - 42 - 18), 22 } },
                                  { "Submit", &line.submitButton, { 740 - sw - 42, 7, sw + 35, 30 } } }));
    EXPECT_LE (line.promptEditor.getRight() + 8, line.submitButton.getX()) << "the editor runs under Submit";

    // The error line is as wide as its text and centred on the block, over the title row.
    block.setError (true, "Insufficient credits!");
    // The middle of the block is 370 + 20 = 390. The half width is an integer division, so an odd
    // width such as 171 gives x = 370 - 85 + 20 = 305.
    const auto tw = textWidth19 ("Insufficient credits!");
    EXPECT_TRUE (block.errorLabel.isVisible());
    EXPECT_EQ (block.errorLabel.getBounds(), juce::Rectangle<int> (370 - tw / 2 + 20, 6, tw, 25));

    // The children stack: title, error line, View history, prompt line, Need inspiration.
    const juce::Component* order[] = { &block.titleLabel, &block.errorLabel, &block.historyButton,
                                       &block.inputContainer, &block.inspirationButton };
    // Overlay and toast must not be counted here, as they belong to the page. The hidden or shown
    // state of the error line does not matter: it stays a child. An assertion, because the loop
    // below indexes up to 4.
    ASSERT_EQ (block.getNumChildComponents(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (block.getChildComponent (i), order[i]) << i;
}

// Heights too small for all rows must shrink the rows to zero from the bottom up, since a negative
// width or height would make no sense as bounds.
TEST (ModifyArea, SmallSizesNeverGiveNegativeRows)
{
    VornorvelAudioProcessor processor;
    ModifyChordsComponent block (processor);

    for (auto [w, h] : { std::pair<int, int> { 30, 15 }, { 780, 40 }, { 780, 60 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        block.setSize (w, h);
        // The same arithmetic as the layout, with each step clamped at 0. Height 15 gives row 0
        // and rest 0; height 40 gives row 20 and rest 0; height 60 gives row 20, rest 20 and m 20,
        // so the prompt line is 13 high.
        const auto row = std::min (std::max (h - 20, 0), 20);
        const auto rest = std::max (h - 20, 0) - row;
        const auto m = std::min (rest, 50);

        // At width 30 the inner width would be -10; it is clamped before halving, so the title is
        // 0 wide but keeps its position.
        EXPECT_EQ (block.titleLabel.getBounds(), juce::Rectangle<int> (16, 10, std::max (w - 40, 0) / 2, row));
        EXPECT_EQ (block.inputContainer.getBounds(), juce::Rectangle<int> (20, row + 17, std::max (w - 40, 0), std::max (m - 7, 0)));
        EXPECT_GE (block.inspirationButton.getHeight(), 0);
    }
}

TEST (ModifyArea, TextsLooksAndTheTitleInGerman)
{
    VornorvelAudioProcessor processor;

    {
        // Lives in its own scope so that the English block is gone before the language changes;
        // the German texts are read from a block built afterwards.
        ModifyChordsComponent block (processor);
        EXPECT_EQ (block.titleLabel.getText(), "Modify chords:");
        EXPECT_EQ (block.titleLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
        EXPECT_EQ (block.historyButton.getButtonText(), "View history");
        EXPECT_EQ (block.historyButton.getComponentID(), "viewHistoryButton");
        EXPECT_EQ (block.inspirationButton.getButtonText(), "Need inspiration?");
        EXPECT_EQ (block.inspirationButton.getComponentID(), "examplePromptsButton");
        EXPECT_EQ (block.errorLabel.findColour (juce::Label::textColourId), juce::Colour (0xffff6262));
        EXPECT_FALSE (block.errorLabel.isVisible());

        auto& line = block.inputContainer;
        EXPECT_EQ (line.promptEditor.getTextToShowWhenEmpty(),
                   "E.g. \"Make these chords more complex\", \"Change the voicings\", \"Change the key to Cm\"");
        EXPECT_FALSE (line.promptEditor.isMultiLine());
        EXPECT_TRUE (line.promptEditor.getComponentID().isEmpty());
        EXPECT_EQ (line.submitButton.getButtonText(), "Submit");
        EXPECT_EQ (line.submitButton.getComponentID(), "modifyButton");
        // Compares addresses: the button has to use the one shared instance, not another object of
        // the same class.
        EXPECT_EQ (&line.submitButton.getLookAndFeel(), CustomLookAndFeel::getInstance());

        EXPECT_EQ (block.toast.messageLabel.getText(), "Chords generated!");
        EXPECT_EQ (block.toast.closeToastButton.getComponentID(), "closeButtonToast");
        EXPECT_TRUE (block.toast.closeToastButton.getButtonText().isEmpty());
    }

    // The translation's key is written "Modify Chords:"; keys match whatever the case.
    const ScopedLanguage german ("de");
    ModifyChordsComponent block (processor);
    // The two escaped bytes are the UTF-8 form of the a with umlaut. CharPointer_UTF8 is needed
    // because a plain char literal given to juce::String is taken as ASCII.
    EXPECT_EQ (block.titleLabel.getText(), juce::String (juce::CharPointer_UTF8 ("Akkorde \xc3\xa4ndern:")));
    EXPECT_EQ (block.toast.messageLabel.getText(), "Akkorde generiert!");
}

TEST (ModifyArea, PanelsArePainted)
{
    VornorvelAudioProcessor processor;
    ModifyPage page (processor);
    const auto backdrop = juce::Colour (0xff2060a0);
    // The backdrop is a colour that no panel uses, so a pixel the block leaves unpainted can be
    // told from one it fills.
    const auto image = renderComponent (page.block, backdrop);

    // The points follow from the layout: (0, 0) lies outside the rounded panel and keeps the
    // backdrop, (0, 60) is on the block's left edge, and (400, 37) is on the top row of the prompt
    // line, which starts at y = 37.
    EXPECT_TRUE (pixelsMatch (image, { { "block corner",  { 0, 0 }, backdrop, 0 },
                                       { "block fill",    { 5, 60 }, juce::Colour (0xff1a1a1a), 0 },
                                       { "block outline", { 0, 60 }, juce::Colour (0xff4b4b4b), 60 },
                                       { "line fill",     { 30, 70 }, juce::Colour (0xff3f3f3f), 0 },
                                       { "line outline",  { 400, 37 }, juce::Colour (0xff9f9f9f), 60 } }));
}

//==============================================================================
TEST (ModifyArea, ASuccessfulModifyShowsTheNoticeAndSelectsTheNewBank)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords, 300);
    ModifyPage page (plugin.processor());

    page.submit ("darker");

    // Under way: the generating notice covers the page, the prompt line is empty.
    EXPECT_TRUE (page.generatingShown());
    EXPECT_EQ (page.block.overlay.getBounds(), page.getLocalBounds());
    // The last child is the frontmost one in JUCE, so this proves that the overlay lies over the
    // block and does not merely exist.
    EXPECT_EQ (page.getChildComponent (page.getNumChildComponents() - 1), &page.block.overlay);
    // A running request cannot be dismissed by the user, so the overlay offers no close button for
    // it.
    EXPECT_FALSE (page.block.overlay.closeButton.isVisible());
    EXPECT_NE (dynamic_cast<GeneratingComponent*> (page.block.overlay.content.get()), nullptr);
    EXPECT_TRUE (page.block.inputContainer.promptEditor.isEmpty());

    ASSERT_TRUE (pumpUntil ([&] { return page.shows (page.block.toast); }));
    EXPECT_FALSE (page.shows (page.block.overlay));
    EXPECT_FALSE (page.block.errorLabel.isVisible());
    // In page coordinates: 300 wide and centred in 830, near the top of the page and not inside
    // the block.
    EXPECT_EQ (page.block.toast.getBounds(), juce::Rectangle<int> (265, 10, 300, 40));

    // Waited for separately, because the toast showing does not prove that the new bank is
    // selected already. The stored history holds five banks, 0 to 4, so the new one is entry 5.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.processor().getBankStateCode() == historyCode (5); }));
    // The new bank takes the prompt as its name.
    EXPECT_EQ (plugin.processor().getCurrentBank()->name, "darker");
    EXPECT_EQ (plugin.newestEntry().bank, plugin.processor().getCurrentBank());

    const auto requests = plugin.service().requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, modifyPath);
    EXPECT_TRUE (juce::String (requests[0].bodyText()).contains ("darker"));
}

TEST (ModifyArea, TheNoticeClosesWhenItsTimerFiresAndASecondSuccessRestartsIt)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords);
    // The first success makes the new bank current, so a following modify is sent to the session
    // of that bank and needs a reply of its own.
    plugin.service().reply ("POST", modifyNewPath, 200, threeChords);
    ModifyPage page (plugin.processor());
    auto& toast = page.block.toast;

    page.submit ("a");
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (toast); }));
    EXPECT_TRUE (toast.isTimerRunning());
    // In milliseconds, so the notice stays for 3.5 seconds unless it is closed.
    EXPECT_EQ (toast.getTimerInterval(), 3500);
    EXPECT_EQ (page.getChildComponent (page.getNumChildComponents() - 1), &toast);

    // Another success while it shows: the same place, its timer started again.
    toast.stopTimer();
    // The timer was stopped by hand just above, so the wait below can be met only by the second
    // success starting it again; a timer still running from the first would prove nothing.
    page.submit ("b");
    ASSERT_TRUE (pumpUntil ([&] { return toast.isTimerRunning(); }));
    EXPECT_EQ (toast.getTimerInterval(), 3500);
    EXPECT_EQ (toast.getBounds(), juce::Rectangle<int> (265, 10, 300, 40));
    // Five stored banks and the two made here.
    EXPECT_EQ (plugin.historySize(), 7u);

    // What the timer does when it fires.
    toast.timerCallback();
    // The callback is called directly instead of waiting out the interval. It has to do both: take
    // the notice off the page and stop the timer, which would otherwise repeat.
    EXPECT_FALSE (page.shows (toast));
    EXPECT_FALSE (toast.isTimerRunning());
}

TEST (ModifyAreaInWindow, TheNoticesCloseButtonStopsItsTimer)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords);
    ModifyPage page (plugin.processor());
    // Real mouse input needs a window; the page alone is enough for the tests that call the
    // handlers.
    TestWindow window (page, 830, 733);
    auto& toast = page.block.toast;

    page.submit ("a");
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (toast); }));
    TestWindow::settle();

    // Only the part of the 90-wide button inside the notice (x 260 to 300) shows.
    window.click ({ 265 + 280, 10 + 20 });
    EXPECT_FALSE (page.shows (toast));
    // Closing by hand must stop the timer as well, or it would still fire for a notice that has
    // gone.
    EXPECT_FALSE (toast.isTimerRunning());
}

TEST (ModifyArea, EveryFailureShowsItsTextInTheErrorLineAndNoNotice)
{
    // One failure: the reply the service gives, how the request is started, and what the user and
    // the needMoreCredits listeners get to see.
    struct Case
    {
        const char* what;
        FakeReply reply;
        bool generate;            // sent by a new session instead of a modify
        juce::String text;
        juce::String needMoreCredits;   // the flag sent, or empty when none is
    };

    FakeReply slow (200, threeChords);
    slow.stallAfterBytes = 0;   // never answers: only the time limit ends the request

    // A reply with status 200 still counts as a failure when its body says success is false. Of
    // the statuses, 402 and 428 also raise needMoreCredits, with false and true; the other cases
    // must not raise it.
    const Case cases[] = {
        { "generation failed",   { 200, R"({"success": false, "newCreditBalance": 39, "chords": []})" }, false,
          "Failed to generate chords. Please try again with a new prompt.", {} },
        { "not enough credits",  { 402, "{}" }, false, "Insufficient credits!", "0" },
        { "verify account",      { 428, "{}" }, false, "Verify your account to get additional credits.", "1" },
        { "client too old",      { 409, "{}" }, true,  "Please update Orvel to continue generating chords.", {} },
        { "unexpected reply",    { 500, "{}" }, false, "Unexpected server error", {} },
        { "cannot connect",      slow,          false, "Failed to connect to server.", {} },
    };

    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    ModifyPage page (plugin.processor());
    auto& block = page.block;

    juce::StringArray flags;
    // Records each notification as "0" or "1", so that the number of notifications is checked
    // along with their value.
    const auto flagToken = plugin.app().needMoreCredits.subscribe ([&flags] (bool verify) { flags.add (juce::String ((int) verify)); });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts without the replies, requests and flags of the one before. Both paths
        // get the same reply, so the case works whichever way the request is started.
        plugin.service().clear();
        plugin.service().reply ("POST", modifyPath, c.reply);
        plugin.service().reply ("POST", sessionsPath, c.reply);
        flags.clear();

        // A short time limit only where no reply comes: one that does come is never cut.
        plugin.app().api.longRequestTimeoutMs = c.reply.stallAfterBytes >= 0 ? 500 : RequestTimeouts::longDefaultMs;

        bool finished = false;

        if (c.generate)
            plugin.app().generateNewSession ("p", [&finished] (bool) { finished = true; });
        else
            page.submit ("p");

        // A new request hides the error of the last one while it runs.
        EXPECT_TRUE (page.generatingShown());
        EXPECT_FALSE (block.errorLabel.isVisible());

        // The overlay leaving the page marks the end of the request, also in the case where the
        // time limit ends it.
        ASSERT_TRUE (pumpUntil ([&] { return ! page.shows (block.overlay); }));
        juce::ignoreUnused (finished);

        EXPECT_TRUE (block.errorLabel.isVisible());
        EXPECT_EQ (block.errorLabel.getText(), c.text);
        // The label is laid out again for each text, so its width must follow the current message
        // and not the longest or the first one.
        EXPECT_EQ (block.errorLabel.getWidth(), textWidth19 (c.text));
        EXPECT_FALSE (page.shows (block.toast));
        // Compares whole lists: a flag sent twice fails just as a missing or unexpected one does.
        EXPECT_EQ (flags, c.needMoreCredits.isEmpty() ? juce::StringArray() : juce::StringArray { c.needMoreCredits });
        // A failure leaves the first bank current, which is also why every modify in this loop
        // goes to modifyPath.
        EXPECT_EQ (plugin.processor().getBankStateCode(), historyCode (0));
    }

    // After the failures a success hides the text and shows the notice.
    plugin.service().reply ("POST", modifyPath, 200, threeChords);
    page.submit ("p");
    EXPECT_FALSE (block.errorLabel.isVisible());
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (block.toast); }));
    EXPECT_FALSE (block.errorLabel.isVisible());
}

// A prompt is cleared once its request is under way. When the request is refused before that, the
// text must stay so that the user need not type it again; four reasons for a refusal are gone
// through.
TEST (ModifyArea, ARequestRefusedBeforeItLeavesKeepsThePrompt)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", sessionsPath, 200, threeChords, 500);
    ModifyPage page (plugin.processor());
    auto& block = page.block;
    auto& editor = block.inputContainer.promptEditor;

    // Another request is running (started by a new session): refused at once.
    plugin.app().generateNewSession ("first", {});
    // The application allows one request at a time, whichever page or call started it, so this one
    // fails inside submit without any message loop.
    page.submit ("second");
    EXPECT_EQ (editor.getText(), "second");
    EXPECT_TRUE (block.errorLabel.isVisible());
    EXPECT_EQ (block.errorLabel.getText(), "Unexpected server error");
    // The first request must have ended before the next step, or the prompt would be refused for
    // the same reason as above and the missing token would not be tested.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));

    // The client holds no token although the application does: refused with status 3.
    plugin.app().api.setApiToken ({});
    page.submit ("third");
    EXPECT_EQ (editor.getText(), "third");
    EXPECT_EQ (block.errorLabel.getText(), "Unexpected server error");

    // No current bank: the (translated) text, no generating notice.
    plugin.app().api.setApiToken (token);
    // A second instance on the same application shares its sign-in and history but has no bank
    // selected, so there is no session a modify could go to.
    VornorvelAudioProcessor withoutBank (plugin.app());
    ModifyPage other (withoutBank);
    other.submit ("fourth");
    EXPECT_EQ (other.block.inputContainer.promptEditor.getText(), "fourth");
    EXPECT_EQ (other.block.errorLabel.getText(), "Please select a chord bank or start a new session");
    EXPECT_FALSE (other.shows (other.block.overlay));

    // Nobody signed in: nothing shows, the prompt stays.
    plugin.app().setApiToken ({});
    // Hides the text left by an earlier refusal, so that the check below shows that this submit
    // adds none.
    page.block.setError (false, {});
    page.submit ("fifth");
    EXPECT_EQ (editor.getText(), "fifth");
    EXPECT_FALSE (block.errorLabel.isVisible());
    EXPECT_FALSE (page.shows (block.overlay));

    waitUntilRequestsEnd (plugin.app().api);
    // The one request is that of "first": none of the four refused prompts reached the service.
    EXPECT_EQ (plugin.service().requests().size(), 1u);
}

TEST (ModifyArea, AnEmptyPromptShowsItsTextAndSendsNothing)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords);
    ModifyPage page (plugin.processor());
    auto& block = page.block;

    // Only a text of length zero is refused here; the prompt is not trimmed first, as the spaces
    // further down show.
    page.submit ("");
    EXPECT_TRUE (block.errorLabel.isVisible());
    EXPECT_EQ (block.errorLabel.getText(), "No modify prompt was provided");
    EXPECT_FALSE (page.shows (block.overlay));

    // Spaces are a prompt: the line hides before the request starts.
    page.submit ("   ");
    EXPECT_FALSE (block.errorLabel.isVisible());
    EXPECT_TRUE (page.generatingShown());
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (block.toast); }));

    const auto requests = plugin.service().requests();
    ASSERT_EQ (requests.size(), 1u);
    // The spaces reach the service unchanged, and the single request proves that the empty prompt
    // sent nothing.
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[0].bodyText()))["message"].toString(), "   ");
}

// Feedback comes from the application that the instances share and not from the page that asked,
// so each open page shows the notice and the toast.
TEST (ModifyArea, ARequestStartedElsewhereShowsItsFeedbackOnEveryPage)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", sessionsPath, 200, threeChords, 200);
    VornorvelAudioProcessor secondInstance (plugin.app());
    ModifyPage first (plugin.processor());
    ModifyPage second (secondInstance);

    plugin.app().generateNewSession ("from the prompt page", {});
    EXPECT_TRUE (first.generatingShown());
    EXPECT_TRUE (second.generatingShown());

    ASSERT_TRUE (pumpUntil ([&] { return first.shows (first.block.toast) && second.shows (second.block.toast); }));

    // Nobody asked either instance to select the bank.
    EXPECT_EQ (plugin.processor().getBankStateCode(), historyCode (0));
    // 0 means that no bank is selected. Entry 0 of the history has the code 2^56, as historyCode
    // sets bit 56, so the two cannot be mistaken for each other.
    EXPECT_EQ (secondInstance.getBankStateCode(), 0u);
}

TEST (ModifyArea, TheTitleRowOpensTheExamplesAndTheHistory)
{
    VornorvelAudioProcessor processor;
    ModifyPage page (processor);
    auto& block = page.block;

    // triggerClick posts a message and returns, so the popup appears only once the message loop
    // has run.
    block.inspirationButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (block.overlay); }));
    EXPECT_EQ (block.overlay.popup, Popup::chordInspiration);
    EXPECT_NE (dynamic_cast<ChordInspirationComponent*> (block.overlay.content.get()), nullptr);
    EXPECT_EQ (block.overlay.getBounds(), page.getLocalBounds());

    block.overlay.closeButton.triggerClick();
    // The overlay has to be gone before the next button is tried, or the wait for the history
    // popup would be met by this one.
    ASSERT_TRUE (pumpUntil ([&] { return ! page.shows (block.overlay); }));

    block.historyButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (block.overlay); }));
    EXPECT_EQ (block.overlay.popup, Popup::viewHistory);
    EXPECT_NE (dynamic_cast<ViewHistoryComponent*> (block.overlay.content.get()), nullptr);

    // A request that starts meanwhile replaces the popup by the generating notice, without
    // a close button.
    block.showOverlay (Popup::generating);
    EXPECT_FALSE (block.overlay.closeButton.isVisible());
}

TEST (ModifyArea, ThePageGoingAwayWhileARequestRunsLosesNothing)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords, 300);

    {
        ModifyPage page (plugin.processor());
        page.submit ("gone");
        // Makes sure the request has reached the service before the page is destroyed at the end
        // of this scope; otherwise the test might cover a request that was never sent.
        ASSERT_TRUE (plugin.service().waitForRequests (1));
    }

    // The reply finds no page: it enters the history, but nobody selects it.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));
    waitUntilRequestsEnd (plugin.app().api);
    // The application owns the request, so the bank is stored under its prompt although the page
    // that sent it has gone. Selecting it was the page's part, so entry 0 stays current.
    EXPECT_EQ (plugin.newestEntry().bank->name, "gone");
    EXPECT_EQ (plugin.processor().getBankStateCode(), historyCode (0));
    // The destroyed page must have given up its subscriptions; one left behind would call into a
    // deleted component at the next change.
    EXPECT_EQ (plugin.app().generatingChanged.getNumListeners(), 0u);
    EXPECT_EQ (plugin.app().errorChanged.getNumListeners(), 0u);
}

TEST (ModifyAreaInWindow, ReturnAndSubmitSendTheTypedPrompt)
{
    SignedInPlugin plugin;
    ASSERT_TRUE (plugin.start());
    plugin.service().reply ("POST", modifyPath, 200, threeChords);
    plugin.service().reply ("POST", modifyNewPath, 200, threeChords);
    ModifyPage page (plugin.processor());
    TestWindow window (page, 830, 733);
    auto& line = page.block.inputContainer;

    // The click gives the editor the keyboard focus that the typed text needs.
    window.click (line.promptEditor);
    window.typeText ("jazzier");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 6; }));
    // The generating overlay covers the whole page and would take the next click, so the test goes
    // on only when the toast has replaced it.
    ASSERT_TRUE (pumpUntil ([&] { return page.shows (page.block.toast); }));
    page.block.toast.close();

    window.click (line.promptEditor);
    window.typeText ("brighter");
    window.click (line.submitButton);
    ASSERT_TRUE (pumpUntil ([&] { return plugin.historySize() == 7; }));

    const auto requests = plugin.service().requests();
    ASSERT_EQ (requests.size(), 2u);
    // The second prompt changes the result of the first, not the bank that was current at the
    // start.
    EXPECT_EQ (requests[1].target, modifyNewPath);
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[0].bodyText()))["message"].toString(), "jazzier");
    EXPECT_EQ (juce::JSON::parse (juce::String (requests[1].bodyText()))["message"].toString(), "brighter");
    EXPECT_TRUE (line.promptEditor.isEmpty());
    // The second new bank is entry 6, after the five stored ones and the first result.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.processor().getBankStateCode() == historyCode (6); }));
}

//==============================================================================
TEST (ModifyAreaPictures, BlockNoticeAndErrorLine)
{
    // Builds the page in a fixed state without sending a request: either with an error text, or
    // with a prompt and the toast.
    struct Holder : juce::Component
    {
        explicit Holder (bool withError)
        {
            setSize (830, 733);
            page.setBounds (getLocalBounds());
            addAndMakeVisible (page);

            if (withError)
            {
                page.block.setError (true, "Verify your account to get additional credits.");
            }
            else
            {
                page.block.inputContainer.promptEditor.setText ("Make these chords more complex");
                // Placed by hand where a successful modify would put it, since no request runs
                // that would do so.
                page.block.toast.setBounds (265, 10, 300, 40);
                page.addAndMakeVisible (page.block.toast);
            }
        }

        // Declared before the page, which takes a reference to it: members are built in this order
        // and destroyed in the reverse one.
        VornorvelAudioProcessor processor;
        ModifyPage page { processor };
    };

    writePictures ("modify-area", [] { return std::make_unique<Holder> (false); });
    writePictures ("modify-area-error", [] { return std::make_unique<Holder> (true); });

    // Starts from the filled page and takes the prompt and the toast away again, which leaves the
    // placeholder text showing in the editor.
    writePictures ("modify-area-empty", []
    {
        auto holder = std::make_unique<Holder> (false);
        holder->page.block.inputContainer.promptEditor.clear();
        holder->page.removeChildComponent (&holder->page.block.toast);
        return holder;
    });

    writePictures ("toast", []
    {
        // The toast on its own has no page to place it, so it is given the size it has there.
        auto toast = std::make_unique<ToastWindow>();
        toast->setSize (300, 40);
        return toast;
    });
}
