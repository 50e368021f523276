#include "ui/support/DisplayInput.h"
#include "HostEditorWindow.h"
#include "PageChecks.h"
#include "support/PicturesFolder.h"
#include "core/app/Languages.h"
#include "support/FakeChordService.h"
#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SessionReplies.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

using namespace testing_support;

// The plug-in's window opened the way a host opens it: the built bundle loaded through
// JUCE's VST3 hosting, its editor in a real window on the test display, what it draws
// read back from the display. The plug-in keeps its settings once per process, so each
// test here starts from the settings it writes into its home folder before loading.
namespace
{
    juce::File pictureFile (const juce::String& code, const juce::String& page)
    {
        return picturesFolder (code).getChildFile ("window-" + page + ".png");
    }

    bool allPictureLanguages()
    {
        return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_UI_PICTURES", {}) == "all";
    }

    // The settings of a signed-in account with a history, in a language.
    juce::String signedInSettings (const juce::String& code)
    {
        return settingsWithHistoryAndPacks ("\"apiToken\": \"tok-window\", \"lang\": \"" + code + "\"");
    }

    // The test build of the plug-in, aimed at a loopback fake chord service so that its
    // start-up task (usage report, pack sync) stays on this machine.
    struct SignedInPlugin
    {
        explicit SignedInPlugin (const juce::String& settings)
        {
            if (! service.start())
                return;

            ::setenv ("VORNORVEL_TEST_API_URL", service.apiUrl().toRawUTF8(), 1);
            ::setenv ("VORNORVEL_TEST_ACCOUNT_URL", service.accountUrl().toRawUTF8(), 1);
            writeSettingsFile (currentHome(), settings);
        }

        std::unique_ptr<HostedPlugin> load()
        {
            return std::make_unique<HostedPlugin> (VORNORVEL_TEST_SERVICE_VST3_BUNDLE, 48000.0, 480);
        }

        FakeChordService service;
    };

    // The host state that names history entry 0.
    void selectFirstHistoryBank (HostedPlugin& plugin)
    {
        const uint8_t code[8] = { 0, 0, 0, 0, 0, 0, 0, 1 };
        plugin.setPluginState (code, sizeof (code));
    }
}

//==============================================================================
// Each page in each language, in a process of its own: English always, every language
// with VORNORVEL_UI_PICTURES=all.
class EditorWindowPictures : public ::testing::TestWithParam<std::tuple<const char*, int>>
{
};

TEST_P (EditorWindowPictures, ThePageAsTheDisplayShowsIt)
{
    const juce::String page = std::get<0> (GetParam());
    const auto& language = languages[(size_t) std::get<1> (GetParam())];

    if (language.code != "en" && ! allPictureLanguages())
        GTEST_SKIP() << "pictures in English only unless VORNORVEL_UI_PICTURES=all";

    std::unique_ptr<SignedInPlugin> service;
    std::unique_ptr<HostedPlugin> plugin;
    std::function<bool (const juce::Image&)> check;

    if (page == "login")
    {
        // The shipped bundle: nobody signed in, so it never reaches for the service.
        writeSettingsFile (currentHome(), "{\"lang\": \"" + language.code + "\"}");
        plugin = std::make_unique<HostedPlugin>();
        check = showsLogin;
    }
    else
    {
        // Signed in; the prompt page's account has never generated.
        const auto settings = page == "prompt"
                                ? "{\"apiToken\": \"tok-window\", \"credits\": 5, \"lang\": \"" + language.code + "\"}"
                                : signedInSettings (language.code);

        service = std::make_unique<SignedInPlugin> (settings);
        ASSERT_TRUE (service->service.isRunning());
        plugin = service->load();
        check = page == "prompt" ? showsPrompt : showsMain;
    }

    ASSERT_TRUE (plugin->isLoaded());

    if (page == "main")
        selectFirstHistoryBank (*plugin);

    HostEditorWindow window (plugin->get());
    ASSERT_TRUE (window.hasEditor());
    EXPECT_EQ (window.getEditor().getWidth(), 830);
    EXPECT_EQ (window.getEditor().getHeight(), 733);

    const auto picture = window.waitForPicture (check);
    ASSERT_TRUE (picture.isValid()) << "the " << page << " page never showed";
    EXPECT_EQ (picture.getWidth(), 830);
    EXPECT_EQ (picture.getHeight(), 733);
    EXPECT_TRUE (writePng (picture, pictureFile (language.code, page)));
}

INSTANTIATE_TEST_SUITE_P (Pages, EditorWindowPictures,
                          ::testing::Combine (::testing::Values ("login", "prompt", "main"), ::testing::Range (0, 10)),
                          [] (const auto& test)
                          {
                              return std::string (std::get<0> (test.param)) + "_"
                                     + languages[(size_t) std::get<1> (test.param)].code.toStdString();
                          });

//==============================================================================
TEST (EditorWindowHost, OpenedAndClosedTwentyTimesTheMainPageLeavesNoMemoryBehind)
{
    SignedInPlugin setup (signedInSettings ("en"));
    ASSERT_TRUE (setup.service.isRunning());
    auto plugin = setup.load();
    ASSERT_TRUE (plugin->isLoaded());
    selectFirstHistoryBank (*plugin);

    // The start-up task's usage report and pack sync load the HTTP client's libraries
    // three seconds after the instance was made: past that, what stays is the window's.
    ASSERT_TRUE (setup.service.waitForRequests (2));

    const auto openAndClose = [&]
    {
        HostEditorWindow window (plugin->get());
        ASSERT_TRUE (window.hasEditor());
        ASSERT_TRUE (window.waitForPicture (showsMain, false).isValid());
        plugin->processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }));
        plugin->processBlock (midiAt0 ({ juce::MidiMessage::noteOff (1, 60) }));
    };

    // Caches (fonts, glyphs, images, the display connection) fill on the first openings.
    for (int i = 0; i < 3; ++i)
        openAndClose();

    pumpPostedMessages();
    const auto residentBefore = residentMemory();
    const auto heapBefore = heapInUse();

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        openAndClose();
    }

    pumpPostedMessages();
    const auto residentAfter = residentMemory();
    const auto heapAfter = heapInUse();
    const auto grown = [] (size_t before, size_t after) { return after > before ? after - before : (size_t) 0; };

    std::cout << "twenty windows: resident memory " << residentBefore << " -> " << residentAfter
              << " bytes, heap in use " << heapBefore << " -> " << heapAfter << " bytes" << std::endl;

    // One window's pages hold a few hundred kilobytes: twenty kept would be megabytes.
    EXPECT_LT (grown (heapBefore, heapAfter), (size_t) 256 * 1024);
    EXPECT_LT (grown (residentBefore, residentAfter), (size_t) 2 * 1024 * 1024);

    // And the plug-in still works.
    plugin->processBlock();
    EXPECT_TRUE (plugin->lastAudioWasSilent());
}

TEST (EditorWindowHost, TwoInstancesWithTheirWindowsOpenSideBySide)
{
    SignedInPlugin setup (signedInSettings ("en"));
    ASSERT_TRUE (setup.service.isRunning());
    auto first = setup.load();
    auto second = setup.load();
    ASSERT_TRUE (first->isLoaded() && second->isLoaded());
    selectFirstHistoryBank (*first);

    auto left = std::make_unique<HostEditorWindow> (first->get(), juce::Point<int> (0, 0));
    auto right = std::make_unique<HostEditorWindow> (second->get(), juce::Point<int> (440, 280));
    ASSERT_TRUE (left->hasEditor() && right->hasEditor());

    ASSERT_TRUE (left->waitForPicture (showsMain).isValid());
    ASSERT_TRUE (right->waitForPicture (showsMain).isValid());

    // Both play while both windows are open; each window goes on its own.
    for (int i = 0; i < 10; ++i)
    {
        first->processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 60 + i, (uint8_t) 100) }));
        second->processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 60 + i, (uint8_t) 100) }));
        pumpPostedMessages();
    }

    left.reset();
    ASSERT_TRUE (right->waitForPicture (showsMain).isValid());
    first->processBlock();

    right.reset();
    second->processBlock();

    // A window opened again on the first instance.
    HostEditorWindow again (first->get());
    EXPECT_TRUE (again.waitForPicture (showsMain).isValid());
}

//==============================================================================
// Typing into the window with real input through the X server. A host can leave the
// window's memory of its keyboard focus stale: a window manager moves the display's
// focus to the host's frame as each click lands, and a host may hide the window and show
// it again. A click on a text field must give it the keys all the same.
namespace
{
    // Signed in, with two successful sessions, "First" and "Second", each with C (60 64
    // 67) on key 60: the history popup shows them without scrolling.
    juce::String twoSessionSettings (const juce::String& extraTopLevelJson = {})
    {
        const auto entry = [] (const juce::String& name)
        {
            return "{\"statusCode\": 0, \"credits\": 10, \"rawResponse\": \"reply\", \"chords\": {\"name\": \"" + name
                   + "\", \"sessionId\": \"s-" + name + "\", \"chords\": [{\"name\": \"C\", \"notes\": [60, 64, 67], "
                   "\"favorited\": false, \"transpose\": 0}], \"triggerMap\": {\"60\": 0}}}";
        };

        return settingsWithHistoryAndPacks ("\"apiToken\": \"tok-keys\", \"chordBankHistory\": [" + entry ("First") + ", "
                                            + entry ("Second") + "]" + (extraTopLevelJson.isEmpty() ? "" : ", " + extraTopLevelJson));
    }

    // Places on the main page, in the editor's coordinates.
    const juce::Point<int> viewHistoryButton { 740, 553 };
    const juce::Point<int> modifyField { 371, 590 };
    const juce::Point<int> firstSessionRow { 405, 200 };   // its name, in the history popup
    const juce::Point<int> inputKeyC4 { 507, 444 };

    const juce::Point<int> updateNoticeClose { 635, 288 };
    const juce::Point<int> updateNoticeText { 415, 379 };     // "Please check the website ..."

    const juce::Colour historyPromptRow (0xff3f3f3f);

    bool showsHistory (const juce::Image& i) { return near (i, 300, 200, historyPromptRow) && ! showsMain (i); }

    // The update notice's black panel, over the page dimmed by the overlay.
    bool showsUpdateNotice (const juce::Image& i)
    {
        return near (i, 200, 300, black) && near (i, 400, 661, blue.overlaidWith (juce::Colour (0xcc000000)));
    }

    // The modify requests the service received, with the prompt each sent.
    juce::StringArray modifyPrompts (FakeChordService& service)
    {
        juce::StringArray prompts;

        for (auto& r : service.requests())
            if (r.method == "POST" && r.target.startsWith ("/api/sessions/"))
                prompts.add (juce::JSON::parse (juce::String (r.bodyText()))["message"].toString());

        return prompts;
    }

    bool waitForModifyPrompts (FakeChordService& service, int count)
    {
        return pumpUntil ([&] { return modifyPrompts (service).size() >= count; });
    }

    // The note-ons among the MIDI the plug-in gives back over a few blocks.
    juce::StringArray noteOnsOverBlocks (HostedPlugin& plugin, int blocks)
    {
        juce::StringArray notes;

        for (int i = 0; i < blocks; ++i)
            for (const auto& m : describeMidi (plugin.processBlock()))
                if (m.startsWith ("on "))
                    notes.add (m);

        return notes;
    }
}

// The test build signed in with two sessions, the first one's bank current, its window
// open on the main page.
class EditorWindowKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (setup.service.isRunning());
        setup.service.reply ("POST", "/api/sessions/s-First", 200, threeChords);
        plugin = setup.load();
        ASSERT_TRUE (plugin->isLoaded());
        selectFirstHistoryBank (*plugin);

        ASSERT_TRUE (input.isAvailable());
        window = std::make_unique<HostEditorWindow> (plugin->get());
        ASSERT_TRUE (window->hasEditor());
        ASSERT_TRUE (window->waitForPicture (showsMain).isValid());
    }

    void TearDown() override { window.reset(); }

    juce::Point<int> onScreen (juce::Point<int> editorPoint) const { return window->onScreen (editorPoint); }

    SignedInPlugin setup { twoSessionSettings() };
    std::unique_ptr<HostedPlugin> plugin;
    DisplayInput input;
    std::unique_ptr<HostEditorWindow> window;
};

TEST_F (EditorWindowKeys, TheModifyFieldTakesTheKeysAfterViewHistoryAndAPickWhenAWindowManagerMovesTheFocus)
{
    const auto frame = window->windowId();

    input.clickAsWindowManagerDoes (frame, onScreen (viewHistoryButton));
    ASSERT_TRUE (window->waitForPicture (showsHistory).isValid()) << "the history never opened";

    input.clickAsWindowManagerDoes (frame, onScreen (firstSessionRow));
    ASSERT_TRUE (window->waitForPicture (showsMain).isValid()) << "the pick never closed the history";

    input.clickAsWindowManagerDoes (frame, onScreen (modifyField));
    ASSERT_TRUE (input.waitForFocusAt (onScreen (modifyField)));
    input.typeText ("jazzier");
    input.pressKey ("Return");

    ASSERT_TRUE (waitForModifyPrompts (setup.service, 1)) << "Return in the field sent nothing";
    EXPECT_EQ (modifyPrompts (setup.service), juce::StringArray ("jazzier"));
}

TEST_F (EditorWindowKeys, TheModifyFieldTakesTheKeysFromTheInputKeyboardAfterTheWindowWasHiddenAndShown)
{
    // A key of the input keyboard played with the mouse: the keyboard has the keys.
    input.click (onScreen (inputKeyC4));
    ASSERT_TRUE (input.waitForFocusAt (onScreen (inputKeyC4)));
    ASSERT_TRUE (pumpUntil ([&] { return noteOnsOverBlocks (*plugin, 1).size() > 0; })) << "the key never sounded";

    window->hide();
    ASSERT_TRUE (input.waitForFocusOutside (window->windowId()));
    window->show();
    ASSERT_TRUE (window->waitForPicture (showsMain).isValid());

    input.click (onScreen (modifyField));
    ASSERT_TRUE (input.waitForFocusAt (onScreen (modifyField)));
    input.typeText ("abc");
    input.pressKey ("Return");

    ASSERT_TRUE (waitForModifyPrompts (setup.service, 1)) << "Return in the field sent nothing";
    EXPECT_EQ (modifyPrompts (setup.service), juce::StringArray ("abc"));
    EXPECT_TRUE (noteOnsOverBlocks (*plugin, 2).isEmpty()) << "the letters played the keyboard";
}

//==============================================================================
// A chord held while the user picks another bank in the window, or while a request
// brings a new one: each of its notes gets a note-off in the host's MIDI before the two
// controllers, and an instrument that ignores the controllers is left silent.
namespace
{
    // Besides the two sessions, a pack that the chord library's first tile opens, with
    // one list, "Night".
    juce::String sessionsAndPackSettings()
    {
        return twoSessionSettings ("\"chord_packs\": [{\"packId\": \"velmar_5_korrin\", \"name\": \"Korrin\", \"artist\": \"A\", "
                                   "\"artist_url\": \"\", \"chord_banks\": [{\"name\": \"Night\", \"chords\": [{\"name\": \"C\", "
                                   "\"notes\": [60, 64, 67], \"favorited\": false, \"transpose\": 0}]}]}]");
    }

    // Places on the main page and in the chord library, in the editor's coordinates.
    const juce::Point<int> chordLibraryButton { 785, 394 };
    const juce::Point<int> firstPackTile { 133, 291 };
    const juce::Point<int> firstPackListRow { 405, 233 };   // under "Back to Packs"

    bool showsLibrary (const juce::Image& i) { return near (i, 5, 5, windowFill); }

    std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const uint8_t*> (block.getData());
        return std::vector<uint8_t> (bytes, bytes + block.getSize());
    }
}

// The test build signed in with the two sessions, "Second" current, its window open on
// the main page, and C held on key 60 by the host, strummed out in full.
class EditorWindowBankChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (setup.service.isRunning());
        setup.service.reply ("POST", "/api/sessions/s-Second", 200, threeChords);
        plugin = setup.load();
        ASSERT_TRUE (plugin->isLoaded());
        const uint8_t second[8] = { 1, 0, 0, 0, 0, 0, 0, 1 };
        plugin->setPluginState (second, sizeof (second));

        ASSERT_TRUE (input.isAvailable());
        window = std::make_unique<HostEditorWindow> (plugin->get());
        ASSERT_TRUE (window->hasEditor());
        ASSERT_TRUE (window->waitForPicture (showsMain).isValid());

        play (midiAt0 ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }));

        for (int i = 0; i < 5; ++i)
            play();

        ASSERT_EQ (instrument.describeSounding(), (juce::StringArray { "60 ch1", "64 ch1", "67 ch1" }));
    }

    void TearDown() override { window.reset(); }

    juce::Point<int> onScreen (juce::Point<int> editorPoint) const { return window->onScreen (editorPoint); }

    juce::StringArray play (const juce::MidiBuffer& midi = {})
    {
        const auto out = plugin->processBlock (midi);
        instrument.take (out);
        return describeMidi (out);
    }

    // Blocks run on, as a host runs them, until the change of bank reaches the audio
    // side: what they gave out, the chord's note-offs before the controllers, and the
    // bank that the host would now store.
    void expectTheChordEndedForABankChangeTo (const std::vector<uint8_t>& state)
    {
        juce::StringArray out;
        ASSERT_TRUE (pumpUntil ([&] { out.addArray (play()); return out.contains ("cc 120 0 ch1 @0"); })) << "the bank never changed";

        EXPECT_EQ (out, (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0",
                                             "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
        EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
        EXPECT_EQ (bytesOf (plugin->getPluginState()), state);

        // The key was let go with the old bank: its release sends nothing.
        EXPECT_EQ (play (midiAt0 ({ juce::MidiMessage::noteOff (1, 60) })), juce::StringArray());
    }

    SignedInPlugin setup { sessionsAndPackSettings() };
    std::unique_ptr<HostedPlugin> plugin;
    DisplayInput input;
    std::unique_ptr<HostEditorWindow> window;
    MidiReceiver instrument { MidiReceiver::AllNotesOff::ignored };
};

TEST_F (EditorWindowBankChange, AHistoryEntryPickedInTheHistoryPopup)
{
    input.clickAsWindowManagerDoes (window->windowId(), onScreen (viewHistoryButton));
    ASSERT_TRUE (window->waitForPicture (showsHistory).isValid()) << "the history never opened";
    input.click (onScreen (firstSessionRow));

    expectTheChordEndedForABankChangeTo ({ 0, 0, 0, 0, 0, 0, 0, 1 });
}

TEST_F (EditorWindowBankChange, APackListPickedInTheChordLibrary)
{
    input.clickAsWindowManagerDoes (window->windowId(), onScreen (chordLibraryButton));
    ASSERT_TRUE (window->waitForPicture (showsLibrary).isValid()) << "the library never opened";

    // The tile shows the pack's lists in place of the tiles as it is clicked.
    input.click (onScreen (firstPackTile));
    input.click (onScreen (firstPackListRow));

    expectTheChordEndedForABankChangeTo ({ 0, 0, 0, 0, 0, 0, 0, 2 });
}

TEST_F (EditorWindowBankChange, ANewResultOfTheModifyField)
{
    input.clickAsWindowManagerDoes (window->windowId(), onScreen (modifyField));
    ASSERT_TRUE (input.waitForFocusAt (onScreen (modifyField)));
    input.typeText ("jazzier");
    input.pressKey ("Return");

    // The reply joins the history as its third entry, which becomes current.
    expectTheChordEndedForABankChangeTo ({ 2, 0, 0, 0, 0, 0, 0, 1 });
}

// The update notice of the start-up task's usage report, arriving while the user works
// in another window: when the display's focus comes back to the plug-in's window, the keys
// go to the notice, not to the modify field underneath, whose Return would send the
// half-typed prompt; closed, the notice hands them back to the field.
//
// Each way back in a process of its own: the plug-in sends its usage report once per process.
class EditorWindowPopupKeys : public ::testing::TestWithParam<bool>
{
};

TEST_P (EditorWindowPopupKeys, TheUpdateNoticeThatCameWhileTheUserWorkedElsewhereHasTheKeysWhenTheFocusComesBack)
{
    const bool clickOnNotice = GetParam();

    SignedInPlugin setup { twoSessionSettings() };
    ASSERT_TRUE (setup.service.isRunning());
    setup.service.reply ("POST", "/api/sessions/s-First", 200, threeChords);
    FakeReply usage (200, R"({"user": {"aiChordsCredits": 5}, "latestVersion": "9.9.9"})");
    usage.held = true;
    setup.service.reply ("POST", "/api/telemetry", usage);
    auto plugin = setup.load();
    ASSERT_TRUE (plugin->isLoaded());
    selectFirstHistoryBank (*plugin);

    DisplayInput input;
    ASSERT_TRUE (input.isAvailable());
    HostEditorWindow window (plugin->get());
    ASSERT_TRUE (window.waitForPicture (showsMain).isValid());

    input.clickAsWindowManagerDoes (window.windowId(), window.onScreen (modifyField));
    ASSERT_TRUE (input.waitForFocusAt (window.onScreen (modifyField)));
    input.typeText ("jaz");

    // Another application's window beside the host's takes the display's focus.
    struct Elsewhere : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    } elsewhere;

    elsewhere.setBounds (900, 0, 200, 100);
    elsewhere.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    elsewhere.setVisible (true);
    auto* elsewherePeer = elsewhere.getPeer();
    ASSERT_NE (elsewherePeer, nullptr);
    ASSERT_TRUE (pumpUntil ([&]
    {
        elsewherePeer->grabFocus();
        return elsewherePeer->isFocused();
    }));

    // The usage report's reply arrives meanwhile.
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto requests = setup.service.requests();
        return std::any_of (requests.begin(), requests.end(), [] (const auto& r) { return r.target == "/api/telemetry"; });
    }));
    setup.service.release();
    ASSERT_TRUE (window.waitForPicture (showsUpdateNotice).isValid()) << "the update notice never showed";

    // Back in the plug-in's window, the user types and sends, then closes the notice
    // and finishes the prompt.
    if (clickOnNotice)
        input.click (window.onScreen (updateNoticeText));
    else
        input.focusWindowAt (window.onScreen (updateNoticeClose));

    input.typeText ("x");
    input.pressKey ("Return");
    input.click (window.onScreen (updateNoticeClose));
    ASSERT_TRUE (window.waitForPicture (showsMain).isValid()) << "the notice never closed";
    input.typeText ("z");
    input.pressKey ("Return");

    ASSERT_TRUE (waitForModifyPrompts (setup.service, 1)) << "Return in the field sent nothing";
    EXPECT_EQ (modifyPrompts (setup.service), juce::StringArray ("jazz")) << modifyPrompts (setup.service).joinIntoString (", ");
}

// The host hands the display's focus to the window embedded in its own when its own
// becomes active; some hosts do not, and the user clicks into the plug-in's window.
INSTANTIATE_TEST_SUITE_P (WaysBack, EditorWindowPopupKeys, ::testing::Bool(),
                          [] (const auto& test) { return test.param ? "AClickOnTheNotice" : "TheHostGivesThePluginsWindowTheFocus"; });
