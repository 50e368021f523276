/*
 * Checks the main page's settings menu at three levels: the items it is built from, what a chosen
 * id does, and the real pop-up driven by mouse and keys. Menus are flattened into lines of text so
 * that a whole menu compares as one string, while web pages go to a recorder and sign-outs to a
 * counter. The stored settings and the application's language are shared by all the tests here, so
 * settings must be in force before a processor is built, and both are put back afterwards. The
 * last test draws the window and its open menus into one picture per language.
 */
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/pages/MainComponent.h"
#include "ui/widgets/WebPages.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/ProcessorDriver.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The main page of a signed-in plug-in instance, with a count of its sign-outs.
    struct MenuPage
    {
        // The comma operator puts the settings in force before the processor is constructed, so
        // that the processor starts with them. The page then takes a reference to that processor.
        explicit MenuPage (const juce::var& settings = signedInWithHistory())
            : processor ((useSettings (settings), std::make_unique<VornorvelAudioProcessor>())),
              page (std::make_unique<MainComponent> (*processor))
        {
            page->setSize (830, 733);
            // Signing out only counts here, so a test can tell one sign-out from none or two.
            page->onLogout = [this] { ++logouts; };
        }

        // The page goes first because it refers to the processor. Only when both are gone are the
        // library settings put back for the tests that follow.
        ~MenuPage()
        {
            page.reset();
            processor.reset();
            useSettings (librarySettings());
        }

        // Declared before the page, as members are initialised in this order and the page is built
        // from the processor.
        std::unique_ptr<VornorvelAudioProcessor> processor;
        std::unique_ptr<MainComponent> page;
        int logouts = 0;
    };

    // Each item as "id text", with "(disabled)" or "(ticked)" where it applies; "---"
    // for a separator; a sub-menu as "text >" followed by its items indented.
    juce::StringArray items (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        juce::StringArray lines;
        juce::PopupMenu::MenuItemIterator it (menu);

        // The iterator stands before the first item until next() is called, so getItem() is valid
        // only inside the loop.
        while (it.next())
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
            {
                lines.add (indent + "---");
                continue;
            }

            // The sub-menu's own line has no id. Its items come from a recursive call with two
            // more spaces of indent, so language 103 becomes "  103 Deutsch".
            if (item.subMenu != nullptr)
            {
                lines.add (indent + item.text + " >" + (item.isEnabled ? "" : " (disabled)"));
                lines.addArray (items (*item.subMenu, indent + "  "));
                continue;
            }

            // A disabled item 8 with the text "ann" gives "8 ann (disabled)"; a ticked one would
            // end in " (ticked)".
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)")
                       + (item.isTicked ? " (ticked)" : ""));
        }

        return lines;
    }

    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    // Each name in its own language and script.
    const juce::StringArray languageItems { "  100 English", "  101 " + utf8 ("Español"), "  102 " + utf8 ("Português"),
                                            "  103 Deutsch", "  104 " + utf8 ("हिंदी"), "  105 " + utf8 ("한국어"),
                                            "  106 " + utf8 ("日本語"), "  107 " + utf8 ("Français"), "  108 Italiano",
                                            "  109 " + utf8 ("Русский") };

    // The whole menu, one item a line.
    juce::String describe (const juce::PopupMenu& menu)
    {
        return items (menu).joinIntoString ("\n");
    }

    // Takes its own copy of the lines, appends the ten language lines and joins them all in the
    // form describe() gives, so the sub-menu's line has to be the last one passed in.
    juce::String withLanguages (juce::StringArray lines)
    {
        lines.addArray (languageItems);
        return lines.joinIntoString ("\n");
    }

    // The menu windows open now (the menu and any sub-menu), first opened first.
    juce::Array<juce::Component*> menuWindows()
    {
        juce::Array<juce::Component*> windows;
        auto& desktop = juce::Desktop::getInstance();

        // JUCE keeps the class of its menu windows out of its public headers, so they are
        // recognised by the name of their type. Windows not showing are passed over.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                windows.add (c);

        return windows;
    }

    // A key sent to the open menu, which takes the keys while it is open.
    void pressMenuKey (int keyCode)
    {
        // The key goes to the window opened last, which is the sub-menu when one is open. A failed
        // assertion here leaves only this helper, and the calling test carries on.
        auto windows = menuWindows();
        ASSERT_FALSE (windows.isEmpty());
        auto* peer = windows.getLast()->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (juce::KeyPress (keyCode));
        pumpPostedMessages();
    }

    // Runs the message loop while waiting, since a menu window goes away through messages and not
    // within the key press.
    bool menuIsClosed()
    {
        return pumpUntil ([] { return menuWindows().isEmpty(); });
    }
}

//==============================================================================
TEST (SettingsMenu, ItemsInMenuOrderWithTheUserNameAndVersion)
{
    MenuPage p;

    EXPECT_EQ (describe (p.page->buildSettingsMenu()),
               withLanguages ({ "1 Account", "2 Buy more credits", "3 Vorn Discord", "4 Feedback", "5 Support", "6 User Manual",
                                "7 Logout", "8 ann (disabled)", "---", "9 Version 1.4.2 (disabled)", "Language >" }));

    // Without a stored user name its row is empty.
    auto settings = signedInWithHistory();
    // The name is blanked before the second page is built, because the settings are put in force
    // in its constructor.
    settings.getDynamicObject()->setProperty ("username", "");
    MenuPage anonymous (settings);
    // Index 7 is the eighth line. Its two spaces are the one after the id and the one before
    // "(disabled)", with the empty name between them.
    EXPECT_EQ (items (anonymous.page->buildSettingsMenu())[7], "8  (disabled)");
}

TEST (SettingsMenu, TextsAreTranslatedAtEachOpeningExceptTheCommunityAndTheLanguageNames)
{
    // The page is built before the language changes, so German texts in the menu show that they
    // are looked up when the menu is built.
    MenuPage p;
    const ScopedLanguage german ("de");

    EXPECT_EQ (describe (p.page->buildSettingsMenu()),
               withLanguages ({ "1 Konto", "2 Mehr Credits kaufen", "3 Vorn Discord", "4 Feedback", "5 Support", "6 Benutzerhandbuch",
                                "7 Abmelden", "8 ann (disabled)", "---", "9 Version 1.4.2 (disabled)", "Sprache >" }));

    const ScopedLanguage russian ("ru");
    const auto lines = items (p.page->buildSettingsMenu());
    EXPECT_EQ (lines[2], "3 Vorn Discord");
    // Index 9 because the separator takes a line of its own: ids 1 to 8 are at 0 to 7, the
    // separator at 8.
    EXPECT_EQ (lines[9], "9 " + TRANS ("Version") + " 1.4.2 (disabled)");
    // TRANS returns its argument when there is no translation, so without this the line above
    // could pass on untranslated text.
    EXPECT_NE (TRANS ("Version"), "Version");
}

TEST (SettingsMenu, ChoicesOpenTheirPagesSignOutOrDoNothing)
{
    MenuPage p;
    WebPageRecorder pages;

    // Besides the items that open pages, these are 0, which JUCE gives for a menu closed without a
    // choice, the disabled rows 8 and 9, and ids that belong to no item; 99 and 110 lie just
    // outside the languages' 100 to 109. Logout, 7, is left for later.
    for (int id : { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 99, 110, -1 })
        p.page->handleMenuResult (id);

    // Feedback and Support lead to the same page, so ids 1 to 6 record six addresses with this one
    // twice in a row.
    const auto contact = WebPages::sitePage ("/contact").toString (true);
    EXPECT_EQ (pages.addresses(), (juce::StringArray { WebPages::sitePage ("/login").toString (true),
                                                       WebPages::sitePage ("/orvel#plans").toString (true),
                                                       WebPages::communityInvite().toString (true),
                                                       contact, contact,
                                                       WebPages::sitePage ("/orvel-manual.pdf").toString (true) }));
    // The list above is built with the same helper as the code may use, so the endings are checked
    // as plain text too, including that the "#" is kept as it is.
    EXPECT_TRUE (pages.addresses()[0].endsWith ("/login"));
    EXPECT_TRUE (pages.addresses()[1].endsWith ("/orvel#plans"));
    EXPECT_EQ (p.logouts, 0);
    EXPECT_EQ (OrvelApp::getInstance().lang, "en");

    p.page->handleMenuResult (7);
    EXPECT_EQ (p.logouts, 1);
    EXPECT_TRUE (pages.addresses().size() == 6);
}

TEST (SettingsMenu, ALanguageChoiceReachesTheMenuAtOnceAndTheCaptionsAtTheNextOpening)
{
    MenuPage p;
    auto& app = p.processor->app;

    // Cleared first, so that the flag found set below comes from the language choice.
    app.dirty = false;
    p.page->handleMenuResult (103);
    EXPECT_EQ (app.lang, "de");
    EXPECT_TRUE (app.dirty.load());
    EXPECT_EQ (items (p.page->buildSettingsMenu())[6], "7 Abmelden");
    // The page already built keeps its English caption; a second page made on the same processor
    // gets the German one.
    EXPECT_EQ (p.page->levelLabel.getText(), "Level");
    EXPECT_EQ (MainComponent (*p.processor).levelLabel.getText(), "Stärke");

    p.page->handleMenuResult (105);
    EXPECT_EQ (app.lang, "kr");
    EXPECT_EQ (items (p.page->buildSettingsMenu())[6], "7 " + TRANS ("Logout"));
    EXPECT_NE (TRANS ("Logout"), "Logout");

    // English takes every translation away.
    p.page->handleMenuResult (100);
    EXPECT_EQ (app.lang, "en");
    EXPECT_EQ (items (p.page->buildSettingsMenu())[6], "7 Logout");
}

//==============================================================================
TEST (SettingsMenuInWindow, TheSettingsButtonOpensTheMenuAtTheMouseAndEscapeClosesItDoingNothing)
{
    MenuPage p;
    WebPageRecorder pages;
    TestWindow window (*p.page, 830, 733);

    // The menu opens where the display's pointer is.
    const auto at = window.centreOf (p.page->settingsButton);
    // The click is given in the window's coordinates but the pointer is placed in the screen's, so
    // the same point is needed in both.
    const auto mouse = window.getWindow().localPointToGlobal (at);
    juce::Desktop::setMousePosition (mouse);
    window.click (at);
    auto* menu = findPopupMenuWindow();
    ASSERT_NE (menu, nullptr);
    // A corner of the menu at the pointer (on the right of the screen it opens leftwards).
    const auto bounds = menu->getScreenBounds();
    // Either the left or the right edge may be at the pointer, so the nearer of the two is
    // measured.
    EXPECT_LE (juce::jmin (std::abs (bounds.getX() - mouse.x), std::abs (bounds.getRight() - mouse.x)), 10)
        << "menu at " << bounds.getX() << " to " << bounds.getRight() << "; mouse at " << mouse.x;
    EXPECT_LE (std::abs (bounds.getY() - mouse.y), 10) << "menu at " << bounds.getY() << "; mouse at " << mouse.y;

    pressMenuKey (juce::KeyPress::escapeKey);
    EXPECT_TRUE (menuIsClosed());
    // Lets anything still posted by the closing menu arrive before the checks that nothing
    // happened.
    pumpPostedMessages();

    EXPECT_TRUE (pages.addresses().isEmpty());
    EXPECT_EQ (p.logouts, 0);
    EXPECT_EQ (OrvelApp::getInstance().lang, "en");
}

TEST (SettingsMenuInWindow, ItemsAreChosenInTheMenuAndTheLanguageInItsSubMenu)
{
    MenuPage p;
    WebPageRecorder pages;
    TestWindow window (*p.page, 830, 733);

    // The fourth item: Feedback.
    window.click (p.page->settingsButton);
    ASSERT_NE (findPopupMenuWindow(), nullptr);

    // With nothing highlighted at first, the first press lands on Account and the fourth on
    // Feedback.
    for (int i = 0; i < 4; ++i)
        pressMenuKey (juce::KeyPress::downKey);

    pressMenuKey (juce::KeyPress::returnKey);
    ASSERT_TRUE (menuIsClosed());
    ASSERT_TRUE (pumpUntil ([&] { return pages.addresses().size() == 1; }));
    EXPECT_EQ (pages.addresses()[0], WebPages::sitePage ("/contact").toString (true));

    // The last item opens the languages; the fourth of them is German.
    window.click (p.page->settingsButton);
    ASSERT_NE (findPopupMenuWindow(), nullptr);
    // From no highlight, up wraps round to the last item, Language; right then opens its list with
    // the first language highlighted.
    pressMenuKey (juce::KeyPress::upKey);
    pressMenuKey (juce::KeyPress::rightKey);
    ASSERT_EQ (menuWindows().size(), 2);

    // Three steps from English: Español, Português, Deutsch.
    for (int i = 0; i < 3; ++i)
        pressMenuKey (juce::KeyPress::downKey);

    pressMenuKey (juce::KeyPress::returnKey);
    ASSERT_TRUE (menuIsClosed());
    EXPECT_TRUE (pumpUntil ([] { return OrvelApp::getInstance().lang == "de"; }));
    EXPECT_EQ (TRANS ("Logout"), "Abmelden");

    // The application object outlives this test, so English is set again for the next one.
    OrvelApp::getInstance().setLanguage ("en");
}

//==============================================================================
// The window's main page with the settings menu open and its language list shown, the
// menus drawn where they are on the screen.
TEST (SettingsMenuPicturesInWindow, MenuWithItsLanguageList)
{
    for (const auto& code : pictureLanguages())
    {
        SCOPED_TRACE (code);
        const ScopedLanguage language (code);
        useSettings (inLanguageInForce (signedInWithHistory()));

        PluginWindow plugin;
        plugin.processor->selectHistoryBank (0);
        // The bank reaches the page through messages; waiting for it keeps the picture from being
        // drawn without chords.
        ASSERT_TRUE (pumpUntil ([&] { return plugin.editor->mainPage.inputKeyboard.chordBank != nullptr; }));
        TestWindow window (plugin, 830, 733);
        auto& page = plugin.editor->mainPage;

        const auto at = window.centreOf (page.settingsButton);
        juce::Desktop::setMousePosition (window.getWindow().localPointToGlobal (at));
        window.click (at);
        ASSERT_NE (findPopupMenuWindow(), nullptr);
        pressMenuKey (juce::KeyPress::upKey);
        pressMenuKey (juce::KeyPress::rightKey);
        pressMenuKey (juce::KeyPress::downKey);
        pressMenuKey (juce::KeyPress::downKey);
        pressMenuKey (juce::KeyPress::downKey);
        ASSERT_EQ (menuWindows().size(), 2);
        TestWindow::settle();

        // The window and the menus where they lie on the screen; the menus may reach past
        // the window.
        const auto windowArea = window.getWindow().getScreenBounds();
        auto area = windowArea;

        for (auto* menu : menuWindows())
            area = area.getUnion (menu->getScreenBounds());

        // The picture's origin is the top left of the joined area, so each part is drawn at its
        // screen position less that corner: a window at x 100 beside a menu reaching to x 40 is
        // drawn at 60.
        juce::Image picture (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

        {
            // The inner block ends the drawing context before the picture is written out.
            juce::Graphics g (picture);
            g.fillAll (juce::Colour (0xff808080));
            g.drawImageAt (renderComponent (plugin), windowArea.getX() - area.getX(), windowArea.getY() - area.getY());

            // Drawn in the order opened, so the language list lies over the menu it came from.
            for (auto* menu : menuWindows())
                g.drawImageAt (renderComponent (*menu, juce::Colours::transparentBlack),
                               menu->getScreenX() - area.getX(), menu->getScreenY() - area.getY());
        }

        ASSERT_TRUE (writePng (picture, picturesFolder (code).getChildFile ("editor-main-settings-menu.png")));

        // The menu must be gone before the plug-in's window is destroyed at the end of this pass,
        // and before the next language opens its own.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (menuIsClosed());
        pumpPostedMessages();
    }

    useSettings (librarySettings());
}
