#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/SessionReplies.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/PluginWithFakeService.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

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
