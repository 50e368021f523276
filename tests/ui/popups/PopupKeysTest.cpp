#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/RequestsEnded.h"
#include "support/SessionReplies.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayInput.h"
#include "ui/support/PluginWithFakeService.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

// Keys typed while a popup covers a page reach nothing underneath it: the overlay holds
// the keyboard focus while it shows and hands it back when it goes.
namespace
{
    constexpr const char* token = "tok-keys";
    constexpr const char* modifyPath = "/api/sessions/s-First";
    constexpr const char* sessionsPath = "/api/sessions";

    // A plug-in instance on the fake service with its whole window, as a host shows it.
    struct OpenPlugin
    {
        explicit OpenPlugin (const juce::String& settings)
        {
            if (! plugin.start (settings))
                return;

            editor.reset (static_cast<VornorvelAudioProcessorEditor*> (plugin.processor().createEditor()));
        }

        ~OpenPlugin()
        {
            // A reply still held would leave its request running past the test.
            plugin.service().release();
            editor.reset();
        }

        // The reply to requests of a path comes only once release() is called.
        void holdReply (const char* path)
        {
            FakeReply reply (200, threeChords);
            reply.held = true;
            plugin.service().reply ("POST", path, reply);
        }

        ModifyChordsComponent& modifyArea() { return editor->mainPage.modifyArea; }
        juce::TextEditor& modifyField() { return modifyArea().inputContainer.promptEditor; }

        bool noticeShows()
        {
            auto& overlay = modifyArea().overlay;
            return overlay.getParentComponent() == &editor->mainPage && overlay.popup == Popup::generating;
        }

        bool toastShows() { return modifyArea().toast.getParentComponent() == &editor->mainPage; }

        int requestsTo (const juce::String& path)
        {
            int n = 0;

            for (auto& r : plugin.service().requests())
                n += r.target == path ? 1 : 0;

            return n;
        }

        PluginWithFakeService plugin;
        std::unique_ptr<VornorvelAudioProcessorEditor> editor;
    };

    // Types what a user might while the notice shows (a prompt, Tab to move on, Return to
    // send, a space), and checks that nothing took the keys: the request runs on under its
    // notice, with no error, and the modify line stays empty.
    void typeUnderTheNotice (TestWindow& window, OpenPlugin& w)
    {
        window.typeText ("again");
        window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey));
        TestWindow::settle();

        EXPECT_TRUE (w.noticeShows());
        EXPECT_FALSE (w.modifyArea().errorLabel.isVisible());
        EXPECT_TRUE (w.modifyField().isEmpty());
        EXPECT_TRUE (w.modifyArea().overlay.hasKeyboardFocus (false));
    }
}

TEST (PopupKeysInWindow, KeysTypedUnderTheNoticeOfAModifyReachNothingAndTheFieldHasThemAgainAfterwards)
{
    OpenPlugin w (settingsWithHistoryAndPacks (signedIn (token)));
    ASSERT_NE (w.editor, nullptr);
    w.plugin.processor().selectHistoryBank (0);
    w.holdReply (modifyPath);
    TestWindow window (*w.editor, 830, 733);

    window.click (w.modifyField());
    window.typeText ("jazzier");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return w.noticeShows() && w.requestsTo (modifyPath) == 1; }));
    EXPECT_TRUE (w.modifyArea().overlay.hasKeyboardFocus (false));

    typeUnderTheNotice (window, w);

    // Its reply ends the notice with "Chords generated!", and the field has the keys again.
    w.plugin.service().release();
    ASSERT_TRUE (pumpUntil ([&] { return w.toastShows(); }));
    EXPECT_EQ (w.plugin.historySize(), 6u);
    EXPECT_EQ (w.requestsTo (modifyPath), 1);

    window.typeText ("brighter");
    EXPECT_EQ (w.modifyField().getText(), "brighter");
}

TEST (PopupKeysInWindow, KeysTypedUnderTheNoticeOfAPromptReachNothingOnTheMainPage)
{
    // An account that has never generated: the window opens on the prompt page.
    OpenPlugin w ("{\"apiToken\": \"" + juce::String (token) + "\", \"credits\": 5, \"lang\": \"en\"}");
    ASSERT_NE (w.editor, nullptr);
    w.holdReply (sessionsPath);
    TestWindow window (*w.editor, 830, 733);
    ASSERT_EQ (w.editor->currentPage, &w.editor->promptPage);

    window.click (w.editor->promptPage.promptEditor);
    window.typeText ("jazz");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return w.editor->currentPage == &w.editor->mainPage && w.noticeShows(); }));
    EXPECT_TRUE (w.modifyArea().overlay.hasKeyboardFocus (false));

    typeUnderTheNotice (window, w);
    EXPECT_EQ (shownPopupMenuWindow(), nullptr) << "the settings menu opened under the notice";

    w.plugin.service().release();
    ASSERT_TRUE (pumpUntil ([&] { return w.toastShows(); }));
    EXPECT_EQ (w.requestsTo (sessionsPath), 1);
}

TEST (PopupKeysInWindow, KeysTypedUnderTheExamplesOfThePromptPageReachNothingAndClosingHandsThemBack)
{
    OpenPlugin w ("{\"apiToken\": \"" + juce::String (token) + "\", \"credits\": 5, \"lang\": \"en\"}");
    ASSERT_NE (w.editor, nullptr);
    TestWindow window (*w.editor, 830, 733);
    auto& page = w.editor->promptPage;

    window.click (page.promptEditor);
    window.typeText ("half");
    window.click (page.inspirationButton);
    ASSERT_EQ (page.overlay.getParentComponent(), &page);
    EXPECT_TRUE (page.overlay.hasKeyboardFocus (false));

    window.typeText ("more");
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    TestWindow::settle();

    EXPECT_EQ (page.promptEditor.getText(), "half");
    EXPECT_EQ (page.overlay.getParentComponent(), &page);
    EXPECT_TRUE (w.plugin.service().requests().empty());

    // Closed, the popup hands the keys back to what had them: the button that opened it.
    window.click (page.overlay.closeButton);
    ASSERT_EQ (page.overlay.getParentComponent(), nullptr);
    EXPECT_TRUE (page.inspirationButton.hasKeyboardFocus (false));
}

TEST (PopupKeysInWindow, TheNoticeInAnotherWindowLeavesTheKeysWhereTheUserTypes)
{
    OpenPlugin w (settingsWithHistoryAndPacks (signedIn (token)));
    ASSERT_NE (w.editor, nullptr);
    w.plugin.processor().selectHistoryBank (0);
    w.holdReply (modifyPath);

    // A second window of the same instance, opened first, behind the one typed in.
    std::unique_ptr<VornorvelAudioProcessorEditor> other (static_cast<VornorvelAudioProcessorEditor*> (w.plugin.processor().createEditor()));
    auto& otherArea = other->mainPage.modifyArea;
    TestWindow behind (*other, 830, 733);
    TestWindow window (*w.editor, 830, 733);

    window.click (w.modifyField());
    window.typeText ("jazzier");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return w.noticeShows() && otherArea.overlay.getParentComponent() != nullptr; }));

    EXPECT_TRUE (w.modifyArea().overlay.hasKeyboardFocus (false));
    EXPECT_TRUE (window.getPeer().isFocused());
    EXPECT_FALSE (behind.getPeer().isFocused());

    w.plugin.service().release();
    ASSERT_TRUE (pumpUntil ([&] { return w.toastShows(); }));
    EXPECT_TRUE (w.modifyField().hasKeyboardFocus (false));
}

//==============================================================================
// A popup that comes while the user works in another window cannot take the keys then
// without taking the display's focus from that window. When the display's focus comes
// back, the window hands the keys to the component it remembers, underneath the popup:
// the popup must have them before the first key, whether a window manager gives the
// window the focus or a click on the popup takes it. Real X input: the display's focus
// moves between two windows as a window manager moves it, and the keys come through the
// X server right after it.
namespace
{
    unsigned long windowId (TestWindow& window)
    {
        return (unsigned long) (juce::pointer_sized_uint) window.getPeer().getNativeHandle();
    }

    // The plug-in's window on the main page, the first history bank current, and another
    // window behind it that the user goes to.
    struct PluginBesideAnotherWindow
    {
        PluginBesideAnotherWindow()
        {
            if (w.editor != nullptr)
            {
                w.plugin.processor().selectHistoryBank (0);
                window = std::make_unique<TestWindow> (*w.editor, 830, 733);
            }
        }

        bool isReady() const { return window != nullptr && input.isAvailable(); }

        juce::Point<int> onScreen (const juce::Component& component)
        {
            return window->getWindow().getScreenPosition() + window->centreOf (component);
        }

        // A click into the modify field as a window manager passes it on; true once the
        // field's window holds the display's focus.
        bool clickIntoModifyField()
        {
            input.clickAsWindowManagerDoes (windowId (*window), onScreen (w.modifyField()));
            return input.waitForFocusAt (onScreen (w.modifyField()));
        }

        // Back in the window, the user types "x" and sends, then closes the popup; true
        // once it is closed.
        bool typeSendAndClose()
        {
            auto& overlay = w.editor->mainPage.overlay;
            input.typeText ("x");
            input.pressKey ("Return");
            input.click (onScreen (overlay.closeButton));
            return pumpUntil ([&] { return overlay.getParentComponent() == nullptr; });
        }

        OpenPlugin w { settingsWithHistoryAndPacks (signedIn (token)) };
        WebPageRecorder pages;
        juce::Component elsewhere;
        TestWindow other { elsewhere, 200, 100 };
        std::unique_ptr<TestWindow> window;
        DisplayInput input;
    };

    struct PopupWhileAway
    {
        const char* name;
        Popup popup;
        const char* path;          // the request whose reply brings the popup
        FakeReply reply;           // held until the user has gone to the other window
        std::function<void (OpenPlugin&, DisplayInput&)> sendRequest;   // with "jaz" typed in the modify field
        bool backByClickOnPopup;   // the display's focus comes back with a click on the popup's panel, or
                                   // a window manager gives it back to the window
        const char* fieldAfter;    // the modify field when the popup is closed again
        int modifyRequests;        // sent by then
        bool fieldHasKeysAgain;    // whether the popup hands the keys back to the field
    };
}

TEST (PopupKeysInWindow, APopupThatCameWhileTheUserWorkedElsewhereHasTheKeysWhenTheFocusComesBack)
{
    const FakeReply newerVersion (200, R"({"user": {"aiChordsCredits": 5}, "latestVersion": "9.9.9"})");
    const auto sendUsageReport = [] (OpenPlugin& w, DisplayInput&) { w.plugin.app().sendTelemetry(); };
    const auto sendModify = [] (OpenPlugin&, DisplayInput& input) { input.pressKey ("Return"); };

    const PopupWhileAway cases[] = {
        { "the update notice of the usage report's reply", Popup::updateAvailable, "/api/telemetry", newerVersion,
          sendUsageReport, false, "jaz", 0, true },
        { "the update notice, the focus back with a click on it", Popup::updateAvailable, "/api/telemetry", newerVersion,
          sendUsageReport, true, "jaz", 0, true },
        { "the credits notice of a modification refused", Popup::needMoreCredits, modifyPath, FakeReply (402, "{}"),
          sendModify, false, "", 1, false },
        { "the credits notice, the focus back with a click on it", Popup::needMoreCredits, modifyPath, FakeReply (402, "{}"),
          sendModify, true, "", 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginBesideAnotherWindow s;
        ASSERT_TRUE (s.isReady());
        auto& w = s.w;
        auto& other = s.other;
        auto& window = *s.window;
        auto& input = s.input;
        auto reply = c.reply;
        reply.held = true;
        w.plugin.service().reply ("POST", c.path, reply);
        auto& overlay = w.editor->mainPage.overlay;

        ASSERT_TRUE (s.clickIntoModifyField());
        input.typeText ("jaz");
        c.sendRequest (w, input);
        ASSERT_TRUE (pumpUntil ([&] { return w.requestsTo (c.path) == 1; }));

        input.focusAsWindowManagerDoes (windowId (other));
        ASSERT_TRUE (pumpUntil ([&] { return ! w.editor->hasKeyboardFocus (true); }));

        // The reply comes while the user is away; the popup leaves the display's focus
        // where it is.
        w.plugin.service().release();
        ASSERT_TRUE (pumpUntil ([&] { return overlay.getParentComponent() == &w.editor->mainPage && ! w.noticeShows(); }));
        EXPECT_EQ (overlay.popup, c.popup);
        EXPECT_TRUE (other.getPeer().isFocused());
        EXPECT_FALSE (window.getPeer().isFocused());

        // Back in the window, the user types and sends, then closes the popup. A click on the
        // popup's panel (its text) takes the display's focus while the window handles it,
        // and gives the keys to the popup's button; the window's own memory, from before the
        // popup came, would then hand them to the field as the display's focus arrives.
        if (c.backByClickOnPopup)
            window.click (*overlay.content);
        else
            input.focusAsWindowManagerDoes (windowId (window));

        ASSERT_TRUE (s.typeSendAndClose()) << "the popup never closed";

        waitUntilRequestsEnd (w.plugin.app().api);
        EXPECT_TRUE (s.pages.addresses().isEmpty()) << "a key opened " << s.pages.addresses().joinIntoString (", ");
        EXPECT_EQ (w.modifyField().getText(), juce::String (c.fieldAfter));
        EXPECT_EQ (w.requestsTo (modifyPath), c.modifyRequests);

        if (c.fieldHasKeysAgain)
        {
            input.typeText ("z");
            EXPECT_TRUE (pumpUntil ([&] { return w.modifyField().getText() == c.fieldAfter + juce::String ("z"); }))
                << "the field has " << w.modifyField().getText();
        }
    }
}

// The window handles the display's focus events only when its turn comes, and checks the
// display's focus again as it does: the focus can go and come back before it hears of
// either, and it goes on sending keys to the component it held as focused. A popup that
// comes meanwhile neither takes the display's focus from the other window nor leaves the
// keys to that component.
TEST (PopupKeysInWindow, APopupThatCameBeforeTheWindowHeardTheFocusGoHasTheKeysWhenItComesBack)
{
    PluginBesideAnotherWindow s;
    ASSERT_TRUE (s.isReady());
    auto& w = s.w;
    auto& other = s.other;
    auto& window = *s.window;
    auto& input = s.input;
    auto& overlay = w.editor->mainPage.overlay;

    ASSERT_TRUE (s.clickIntoModifyField());
    input.typeText ("jaz");
    ASSERT_TRUE (pumpUntil ([&] { return w.modifyField().getText() == "jaz"; }));

    // The user goes to the other window, and the update notice shows before the window
    // has handled a message: it leaves the display's focus where the user put it.
    input.focusAsWindowManagerDoes (windowId (other));
    w.editor->mainPage.showOverlay (Popup::updateAvailable);
    ASSERT_EQ (overlay.getParentComponent(), &w.editor->mainPage);
    EXPECT_TRUE (other.getPeer().isFocused()) << "the notice took the display's focus from the other window";

    // Back at once: the window hears of neither change.
    input.focusAsWindowManagerDoes (windowId (window));
    ASSERT_TRUE (s.typeSendAndClose()) << "the popup never closed";

    waitUntilRequestsEnd (w.plugin.app().api);
    EXPECT_EQ (w.modifyField().getText(), "jaz");
    EXPECT_EQ (w.requestsTo (modifyPath), 0);
    input.typeText ("z");
    EXPECT_TRUE (pumpUntil ([&] { return w.modifyField().getText() == "jazz"; })) << "the field has " << w.modifyField().getText();
}

// The same, with the input keyboard holding the keys: the framework hands it a typed key's
// change of state before the key itself, and the keyboard plays what it hears. Nothing
// under the popup plays; closed, the popup hands the keys back to the keyboard, which
// plays again.
TEST (PopupKeysInWindow, APopupThatCameBeforeTheWindowHeardTheFocusGoLeavesTheKeyboardUnderneathSilent)
{
    PluginBesideAnotherWindow s;
    ASSERT_TRUE (s.isReady());
    auto& page = s.w.editor->mainPage;
    auto& overlay = page.overlay;
    auto& keyState = s.w.plugin.processor().inputKeyboardState;
    auto& input = s.input;

    // A click on the keyboard gives it the keys (and plays the key clicked, let go at once).
    input.clickAsWindowManagerDoes (windowId (*s.window), s.onScreen (page.inputKeyboard));
    ASSERT_TRUE (pumpUntil ([&] { return page.inputKeyboard.hasKeyboardFocus (false); }));

    struct NotesPlayed : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { notes.add (note); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
        juce::Array<int> notes;
    } played;

    const auto noKeyHeld = [&]
    {
        for (int note = 0; note < 128; ++note)
            if (keyState.isNoteOnForChannels (0xffff, note))
                return false;

        return true;
    };

    ASSERT_TRUE (pumpUntil (noKeyHeld));
    keyState.addListener (&played);

    input.focusAsWindowManagerDoes (windowId (s.other));
    page.showOverlay (Popup::updateAvailable);
    ASSERT_EQ (overlay.getParentComponent(), &page);
    input.focusAsWindowManagerDoes (windowId (*s.window));

    // "a" is the keyboard's C (its first mapped key).
    input.typeText ("a");
    ASSERT_TRUE (pumpUntil ([&] { return overlay.hasKeyboardFocus (false); })) << "the popup never took the keys";
    TestWindow::settle();
    EXPECT_TRUE (played.notes.isEmpty()) << "played under the popup: " << played.notes[0];

    input.click (s.onScreen (overlay.closeButton));
    ASSERT_TRUE (pumpUntil ([&] { return overlay.getParentComponent() == nullptr; }));
    ASSERT_TRUE (page.inputKeyboard.hasKeyboardFocus (false));
    played.notes.clear();
    input.typeText ("a");
    EXPECT_TRUE (pumpUntil ([&] { return ! played.notes.isEmpty(); })) << "the keyboard does not play typed keys";

    keyState.removeListener (&played);
}
