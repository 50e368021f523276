/*
 * Drives the plugin's editor as a user would and checks which page is its only child after
 * opening, after a posted route, after signing in and after signing out. Page changes travel
 * through the application object's routeChanged, which delivers later, so a test posts or clicks
 * first and then pumps messages until the expected page shows. Settings go in before an editor is
 * made, because they decide its first page. The four Editor tests switch settings with useSettings
 * and put the library's back at their end; the sign-in and sign-out tests run a
 * PluginWithFakeService, and the sign-in ones prepare its replies to the login request.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/PluginWithFakeService.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr const char* loginPath = "/account/api/v1/login";
    // The token and the user name are looked up again in the saved settings after a successful
    // sign-in, so a change here needs the same change there.
    constexpr const char* goodLogin = R"({"token":"tk-new","user":{"aiChordsCredits":17,"username":"bob"}})";

    // Gives the child only when it is the sole one: a page left behind by a switch yields null,
    // just as an editor without a page does, and the comparison with the expected page fails.
    juce::Component* shownPage (VornorvelAudioProcessorEditor& editor)
    {
        return editor.getNumChildComponents() == 1 ? editor.getChildComponent (0) : nullptr;
    }

    VornorvelAudioProcessorEditor& editorOf (PluginWindow& window) { return *window.editor; }

    // createEditor hands a new editor to its caller as a base class pointer, and the unique_ptr
    // takes over deleting it. The static_cast checks nothing and relies on the processor creating
    // exactly this editor class.
    std::unique_ptr<VornorvelAudioProcessorEditor> makeEditor (VornorvelAudioProcessor& processor)
    {
        return std::unique_ptr<VornorvelAudioProcessorEditor> (static_cast<VornorvelAudioProcessorEditor*> (processor.createEditor()));
    }

    // Records every route the application object posts, in order.
    struct RouteLog
    {
        // The callback writes through this, so a log must not be copied or moved once it has
        // subscribed. The array is declared before the token, so it exists before the subscription
        // is made and is destroyed after the token.
        explicit RouteLog (OrvelApp& app)
            : token (app.routeChanged.subscribe ([this] (Route r) { routes.add ((int) r); })) {}

        juce::Array<int> routes;
        std::shared_ptr<int> token;
    };

    // A signed-out user whose account has never generated.
    juce::String signedOutWithoutHistory()
    {
        // The empty history is what takes a sign-in on to the prompt page; with entries it stops
        // at the main page.
        return R"({"apiToken": "", "credits": 5, "lang": "en", "chordBankHistory": []})";
    }

    // Types into a field of the window.
    void typeInto (TestWindow& window, juce::TextEditor& field, const juce::String& text)
    {
        // The click gives the field the keyboard focus the typing depends on, and selecting
        // everything makes the new text replace the old instead of joining it.
        window.click (field);
        field.selectAll();
        window.typeText (text);
    }

    // A body that is not valid JSON parses to a void var, whose properties read as empty strings,
    // so a bad request fails the comparison instead of stopping the test.
    juce::var jsonBody (const RecordedRequest& r) { return juce::JSON::parse (juce::String (r.bodyText())); }
}

//==============================================================================
TEST (Editor, OpensOnThePageTheSignInAndTheHistoryCallFor)
{
    struct Case
    {
        const char* what;
        juce::var settings;
        Route route;
        bool loggedIn;
    };

    // The sign-in is decided first; only for a signed-in user does the history choose between the
    // prompt page (empty) and the main page (filled).
    const Case cases[] = {
        { "signed out",              signedOut(),              Route::login,      false },
        { "signed in, no history",   signedInWithoutHistory(), Route::newSession, true },
        { "signed in, with history", signedInWithHistory(),    Route::main,       true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Has to come before the window, whose editor picks its page while it is being
        // constructed. The window ends with each round, so no old editor sees the next settings.
        useSettings (c.settings);
        PluginWindow window;
        auto& editor = editorOf (window);

        // The casts give three different page classes one pointer type, which the conditional
        // needs. The prompt page is the remaining branch, so a new route added to the table would
        // be expected there.
        juce::Component* expected = c.route == Route::login ? static_cast<juce::Component*> (&editor.loginForm)
                                  : c.route == Route::main  ? static_cast<juce::Component*> (&editor.mainPage)
                                                            : static_cast<juce::Component*> (&editor.promptPage);

        EXPECT_EQ (editor.getWidth(), 830);
        EXPECT_EQ (editor.getHeight(), 733);
        EXPECT_FALSE (editor.isResizable());
        EXPECT_EQ (editor.route, c.route);
        EXPECT_EQ (editor.loggedIn, c.loggedIn);
        // The first check reads the editor's own record of its page, the second what really is in
        // its child list; a switch has to keep the two in step.
        EXPECT_EQ (editor.currentPage, expected);
        EXPECT_EQ (shownPage (editor), expected);
        EXPECT_TRUE (expected->isVisible());

        // The form is centred in whole pixels: x is 830 / 2 - 525 / 2 = 415 - 262 = 153 and y is
        // 733 / 2 - 671 / 2 = 366 - 335 = 31. The other pages fill the window.
        const auto bounds = c.route == Route::login ? juce::Rectangle<int> (153, 31, 525, 671) : juce::Rectangle<int> (0, 0, 830, 733);
        EXPECT_EQ (expected->getBounds(), bounds);
    }

    // The window's own fill shows around the login form.
    useSettings (signedOut());
    PluginWindow window;
    const auto image = renderComponent (editorOf (window), juce::Colours::red);
    // The form covers x 153 to 678 and y 31 to 702, so the first point lies outside its top left
    // corner and the second below its bottom edge.
    EXPECT_TRUE (pixelsMatch (image, { { "around the form", { 20, 20 }, juce::Colour (0xff1a1a1a), 0 },
                                       { "below the form",  { 400, 720 }, juce::Colour (0xff1a1a1a), 0 } }));

    useSettings (librarySettings());
}

TEST (Editor, TheLoginFormStaysCentredWhenTheHostSizesTheWindowAgain)
{
    // A VST3 host's view sizes reach the editor whatever it allows (JUCE's wrapper sets
    // the editor's bounds to each): some hosts size the view again after it opened, first
    // to another size or straight to the same one.
    const juce::Rectangle<int> interimSizes[] { { 0, 0, 1, 1 }, { 0, 0, 830, 733 }, { 0, 0, 600, 500 }, { 0, 0, 1000, 900 }, { 0, 0, 841, 745 } };

    for (const auto& interim : interimSizes)
    {
        SCOPED_TRACE (interim.toString().toStdString());
        useSettings (signedOut());
        PluginWindow window;
        auto& editor = editorOf (window);

        // At any size the panel is centred on the window.
        editor.setSize (interim.getWidth(), interim.getHeight());
        // A window smaller than the form gives negative positions: at 600 by 500 the form starts
        // at (300 - 262, 250 - 335) = (38, -85).
        EXPECT_EQ (editor.loginForm.getBounds().toString(),
                   juce::Rectangle<int> (525, 671).withCentre (editor.getLocalBounds().getCentre()).toString());

        // For the interim size that is already 830 by 733 neither call changes anything, and JUCE
        // then sends no resize, so the form must have been placed correctly when the editor
        // opened.
        editor.setSize (830, 733);
        EXPECT_EQ (editor.loginForm.getBounds().toString(), "153 31 525 671");
    }

    useSettings (librarySettings());
}

TEST (Editor, RoutesSwitchEveryOpenWindowAndOthersLeaveThePageShown)
{
    useSettings (signedInWithHistory());
    PluginWindow first, second;
    auto& app = OrvelApp::getInstance();

    app.routeChanged.sendAsync (Route::newSession);

    // Delivered later, never while the post is made.
    EXPECT_EQ (first.editor->currentPage, &first.editor->mainPage);
    // Waits on the second window, then checks the first without waiting: one delivery has to
    // switch both.
    ASSERT_TRUE (pumpUntil ([&] { return second.editor->currentPage == &second.editor->promptPage; }));
    EXPECT_EQ (shownPage (*first.editor), &first.editor->promptPage);
    EXPECT_EQ (first.editor->promptPage.getBounds(), juce::Rectangle<int> (0, 0, 830, 733));

    // No page belongs to this value. Nothing is expected to change, so there is no condition to
    // wait for, and the queue is pumped before looking.
    app.routeChanged.sendAsync (static_cast<Route> (7));
    pumpPostedMessages();
    EXPECT_EQ (shownPage (*first.editor), &first.editor->promptPage);
    EXPECT_EQ (shownPage (*second.editor), &second.editor->promptPage);

    app.routeChanged.sendAsync (Route::login);
    ASSERT_TRUE (pumpUntil ([&] { return shownPage (*first.editor) == &first.editor->loginForm; }));
    EXPECT_EQ (first.editor->loginForm.getBounds(), juce::Rectangle<int> (153, 31, 525, 671));

    // A route still queued when a window closes reaches only the windows left.
    app.routeChanged.sendAsync (Route::main);
    // The editor goes between the post and its delivery, so its subscription must end with it, or
    // the queued route would call into a destroyed object.
    second.editor.reset();
    ASSERT_TRUE (pumpUntil ([&] { return shownPage (*first.editor) == &first.editor->mainPage; }));

    useSettings (librarySettings());
}

TEST (Editor, StartNewSessionLeadsToThePromptPageAndItsCloseButtonBack)
{
    useSettings (signedInWithHistory());
    PluginWindow window;
    auto& editor = *window.editor;

    // JUCE posts a triggered click instead of running it at once, so the page can change only
    // while messages are pumped.
    editor.mainPage.startSessionStrip.startButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return shownPage (editor) == &editor.promptPage; }));

    editor.promptPage.closeButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return shownPage (editor) == &editor.mainPage; }));

    useSettings (librarySettings());
}

//==============================================================================
TEST (EditorSignInInWindow, ReturnInEitherFieldAndLoginSendTheSameSignInAndAFailureShowsTheServiceText)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks()));
    // A 404 has to show as the wrong user name or password text checked below; the next test
    // expects another text for a 500.
    plugin.service().reply ("POST", loginPath, 404, "");

    // Sign-in errors are shown as the sign-in wrote them, whatever the language.
    const ScopedLanguage german ("de");
    auto editor = makeEditor (plugin.processor());
    ASSERT_EQ (shownPage (*editor), &editor->loginForm);
    // Declared after the editor and therefore destroyed before it, while the component it shows
    // still exists.
    TestWindow window (*editor, 830, 733);
    auto& form = editor->loginForm;

    typeInto (window, form.emailEditor, "ann@example.com");
    // Typed last, so that this field holds the focus when Return is pressed next.
    typeInto (window, form.passwordEditor, "pw 1");

    // Return in the password field, Return in the e-mail field, the Login button.
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    // Waiting for the count after each action ties every request to one input; a total checked
    // only at the end could hide an input that sent nothing behind one that sent two.
    ASSERT_TRUE (pumpUntil ([&] { return plugin.service().requests().size() == 1; }));

    window.click (form.emailEditor);
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return plugin.service().requests().size() == 2; }));

    window.click (form.loginButton);
    ASSERT_TRUE (pumpUntil ([&] { return plugin.service().requests().size() == 3; }));

    for (const auto& request : plugin.service().requests())
    {
        EXPECT_EQ (request.target, loginPath);
        EXPECT_EQ (jsonBody (request)["email"].toString(), "ann@example.com");
        EXPECT_EQ (jsonBody (request)["password"].toString(), "pw 1");
    }

    EXPECT_TRUE (form.errorLabel.isVisible());
    EXPECT_EQ (form.errorLabel.getText(), "Incorrect username or password");
    EXPECT_EQ (form.emailEditor.getText(), "ann@example.com");
    EXPECT_EQ (form.passwordEditor.getText(), "pw 1");
    // Gives a route posted by mistake the chance to arrive, so the form still showing means that
    // none was sent.
    pumpPostedMessages();
    EXPECT_EQ (shownPage (*editor), &form);
    // This flag belongs to the one window, while the application object keeps the sign-in state
    // shared by all of them.
    EXPECT_FALSE (editor->loggedIn);
    EXPECT_FALSE (plugin.app().isLoggedIn());
}

TEST (EditorSignInInWindow, ASuccessAfterAFailureClearsTheFormAndEndsOnTheMainPage)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks()));
    // Used up in order: the first Login gets the 500, the second the good reply, with the typed
    // texts still in the fields.
    plugin.service().replySequence ("POST", loginPath, { { 500 }, { 200, goodLogin } });
    RouteLog log (plugin.app());

    auto editor = makeEditor (plugin.processor());
    TestWindow window (*editor, 830, 733);
    auto& form = editor->loginForm;

    typeInto (window, form.emailEditor, "bob");
    typeInto (window, form.passwordEditor, "secret");
    window.click (form.loginButton);
    ASSERT_TRUE (pumpUntil ([&] { return form.errorLabel.isVisible(); }));
    EXPECT_EQ (form.errorLabel.getText(), "Server Error");

    window.click (form.loginButton);
    ASSERT_TRUE (pumpUntil ([&] { return shownPage (*editor) == &editor->mainPage; }));

    EXPECT_FALSE (form.errorLabel.isVisible());
    EXPECT_EQ (form.emailEditor.getText(), "");
    EXPECT_EQ (form.passwordEditor.getText(), "");
    EXPECT_TRUE (editor->loggedIn);
    EXPECT_EQ (editor->mainPage.getBounds(), juce::Rectangle<int> (0, 0, 830, 733));

    // One route: the history has entries.
    pumpPostedMessages();
    EXPECT_EQ (log.routes, juce::Array<int> { (int) Route::main });
    EXPECT_EQ (shownPage (*editor), &editor->mainPage);

    // The sign-in was saved at once.
    EXPECT_EQ (plugin.env.savedSettings()["apiToken"].toString(), "tk-new");
    EXPECT_EQ (plugin.env.savedSettings()["username"].toString(), "bob");
}

TEST (EditorSignInInWindow, AFirstSignInWithoutHistoryPassesTheMainPageAndEndsOnThePromptPage)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (signedOutWithoutHistory()));
    plugin.service().reply ("POST", loginPath, 200, goodLogin);
    RouteLog log (plugin.app());

    auto editor = makeEditor (plugin.processor());
    TestWindow window (*editor, 830, 733);

    typeInto (window, editor->loginForm.emailEditor, "new@example.com");
    typeInto (window, editor->loginForm.passwordEditor, "pw");

    // Taken before the click, so the time covers the whole sign-in. Only a lower limit is checked,
    // since a slow machine may take longer.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    window.click (editor->loginForm.loginButton);
    ASSERT_TRUE (pumpUntil ([&] { return log.routes.size() == 2; }));

    // Main, a pause of 50 ms in the click, then the prompt page.
    EXPECT_EQ (log.routes, (juce::Array<int> { (int) Route::main, (int) Route::newSession }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, 50.0);
    EXPECT_EQ (shownPage (*editor), &editor->promptPage);
    EXPECT_TRUE (editor->loggedIn);
}

//==============================================================================
TEST (EditorSignOutInWindow, LogoutInTheMenuEmptiesTheStoredTokenAndSendsEveryWindowToTheLoginForm)
{
    PluginWithFakeService plugin;
    ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn ("tok-out"))));
    // Shares the application object with the first processor, so routes reach its window too.
    // Being declared before the editors, it outlives the one it creates.
    VornorvelAudioProcessor otherInstance (plugin.app());

    auto editor = makeEditor (plugin.processor());
    auto other = makeEditor (otherInstance);
    ASSERT_EQ (shownPage (*editor), &editor->mainPage);
    ASSERT_EQ (shownPage (*other), &other->mainPage);

    TestWindow window (*editor, 830, 733);
    const auto at = window.centreOf (editor->mainPage.settingsButton);
    // Puts the desktop's pointer where the simulated click lands; the call takes screen
    // coordinates, hence the conversion from the window's.
    juce::Desktop::setMousePosition (window.getWindow().localPointToGlobal (at));
    window.click (at);
    auto* menu = findPopupMenuWindow();
    ASSERT_NE (menu, nullptr);

    // Logout is the seventh item.
    for (int i = 0; i < 7; ++i)
        menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));

    // The first Down highlights the first item, so seven of them reach the seventh and Return
    // chooses it. An item added above Logout changes the count.
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([&] { return shownPage (*editor) == &editor->loginForm && shownPage (*other) == &other->loginForm; }));
    EXPECT_FALSE (editor->loggedIn);
    EXPECT_TRUE (other->loggedIn);   // only the window that signed out knows
    EXPECT_EQ (editor->loginForm.getBounds(), juce::Rectangle<int> (153, 31, 525, 671));

    // The file holds the empty token at once; the rest of the account stays.
    const auto saved = plugin.env.savedSettings();
    EXPECT_EQ (saved["apiToken"].toString(), "");
    // All five banks are still there: signing out must not touch the chord history.
    EXPECT_EQ (saved["chordBankHistory"].size(), 5);
    EXPECT_FALSE (plugin.app().isLoggedIn());

    // A window opened now starts on the login form.
    auto reopened = makeEditor (plugin.processor());
    EXPECT_EQ (shownPage (*reopened), &reopened->loginForm);
}
