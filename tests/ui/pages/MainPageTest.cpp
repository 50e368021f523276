/*
 * Exercises the main page together with a real processor, its player and the application object.
 * Settings go to the application object first, then the processor and the page are built; a
 * simulated host plays keys, clicks go through the message loop, and the tests read the result
 * from labels, player values, application fields or the saved settings file. The application
 * object is shared by the process, so tests that leave changed settings behind load the library
 * settings again. Knob start values arrive as posted messages, so tests that watch the change mark
 * or the player let them through before they begin.
 */
#include "core/app/OrvelApp.h"
#include "core/app/StartupTask.h"
#include "core/audio/PluginProcessor.h"
#include "ui/pages/MainComponent.h"
#include "ui/popups/NeedMoreCreditsComponent.h"
#include "ui/popups/UpdateAvailableComponent.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/Layout.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Pictures.h"
#include "ui/support/ProcessorDriver.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
    // The startup task of an instance an earlier test made reports the app's usage a few
    // seconds later, which marks the settings changed. A test that watches the mark lets
    // those run first; its own instances' tasks come seconds after it ends.
    void letEarlierStartupTasksRun()
    {
        // A fatal assertion in a helper leaves the helper, not the calling test: on a timeout the
        // test is marked as failed but carries on.
        ASSERT_TRUE (pumpUntil ([] { return StartupTask::getNumPending() == 0; }));
    }

    // A plug-in instance on the process-wide application object with its main page at
    // the window's size. Settings are handed to the application object first.
    struct Page
    {
        // The comma expression hands over the settings before the processor is created, so the
        // processor already starts with them. Members are initialised in the order of their
        // declaration, which makes this the first thing that happens.
        explicit Page (const juce::var& settings = signedInWithHistory())
            : processor ((useSettings (settings), std::make_unique<VornorvelAudioProcessor>())),
              app (processor->app),
              host (*processor),
              page (std::make_unique<MainComponent> (*processor))
        {
            // The page lays out its children when it gets a size, so the bounds tests depend on
            // this call.
            page->setSize (830, 733);
        }

        // The page goes first because it was built on the processor and refers to it. Destroying
        // the processor then saves changed settings, so a test can end the Page's scope and read
        // the file afterwards.
        ~Page()
        {
            page.reset();
            processor.reset();
        }

        // Selects a history bank, waits until the page has it and lets the player take it
        // (its first block stops whatever the last bank played).
        void selectHistoryBank (uint64_t index)
        {
            // The bank is current in the processor at once, but the page learns of it later;
            // comparing with the bank fetched here tells when the page has caught up.
            processor->selectHistoryBank (index);
            const auto bank = processor->getCurrentBank();
            ASSERT_TRUE (pumpUntil ([&] { return page->inputKeyboard.chordBank == bank; }));
            host.block();
        }

        // The chord a key of the current bank maps.
        Chord& chordOn (int key) { return *processor->getCurrentBank()->chordForNote ((uint8_t) key); }

        // Waits until the knobs have written their start values back (they were told
        // with a posted notification).
        void settle() { pumpPostedMessages(); }

        // The order of these members matters: app and host are initialised from the processor, and
        // the page is built from it last.
        std::unique_ptr<VornorvelAudioProcessor> processor;
        OrvelApp& app;
        ProcessorDriver host;
        std::unique_ptr<MainComponent> page;
    };

    // A click as the button gets it: delivered through the message loop.
    void click (juce::Button& button)
    {
        // triggerClick() merely posts the click; without pumping, the checks after it would still
        // see the old state.
        button.triggerClick();
        pumpPostedMessages();
    }

    // Rounded up, so that a fractional text width never yields a component too narrow for its
    // text.
    int width19 (const juce::String& text)
    {
        return (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (text));
    }

    // A key struck and held: every note it lets out.
    juce::StringArray strike (ProcessorDriver& host, int key)
    {
        // press() returns what sounds at once and playOut() what follows later, so strummed notes
        // are included too.
        auto played = host.press (key);
        played.addArray (host.playOut());
        return played;
    }

    // The counterpart of strike(): it collects the notes let go of at the release and the ones
    // that follow.
    juce::StringArray lift (ProcessorDriver& host, int key)
    {
        auto played = host.release (key);
        played.addArray (host.playOut());
        return played;
    }


    // A popup or button can be hidden by being taken off the page or by being made invisible, so
    // both are checked. isShowing() would not do, as most tests never put the page in a window.
    bool isShown (const MainComponent& page, const juce::Component& c)
    {
        return c.getParentComponent() == &page && c.isVisible();
    }

    // The returned settings hold their properties in a shared object, so changes made through the
    // pointer show up in the variable that is returned.
    juce::var withPlayingSettings (int velocity, int strumMs, int velocityHumanize, double strumHumanize)
    {
        auto settings = signedInWithHistory();
        auto* o = settings.getDynamicObject();
        o->setProperty ("velocityLevel", velocity);
        o->setProperty ("strumDelayMs", strumMs);
        o->setProperty ("velocityHumanize", velocityHumanize);
        o->setProperty ("strumHumanize", strumHumanize);
        return settings;
    }
}

//==============================================================================
TEST (MainPage, LayoutOfTheWindowSizedPage)
{
    Page p;
    auto& page = *p.page;

    // Widths that depend on text are taken from the widgets, and the rows below keep one edge
    // fixed. The settings button starts at 764 - settings and is settings + 46 wide, so it ends at
    // 810 whatever the text, and the credits end where it begins.
    const auto settings = page.settingsButton.textWidth;
    const auto credits = page.creditsDisplay.creditsLabel.textWidth + 17;
    // Centres a caption under its knob: with cx = 176 and a text width of 45 it is 50 wide and
    // starts at 151.
    const auto caption = [] (const OrvelLabel& label, int cx) { return juce::Rectangle<int> (cx - (label.textWidth + 5) / 2, 158, label.textWidth + 5, 20); };
    const auto reset = width19 ("Reset") + 10;
    const auto favourite = page.favoriteButton.textWidth + 51;
    const auto library = page.chordLibraryButton.textWidth;
    const auto title = page.transposeTitleLabel.textWidth + 5;

    // Bounds are relative to the parent, and some widgets sit inside a group. The chord name at x
    // = 340, 100 wide, and the bank name at x = 190, 400 wide, are both centred on 390, the middle
    // of their 780-wide groups. Reset ends at 785 and the favourite button is centred on 415, half
    // the page.
    EXPECT_TRUE (placedAsTable ({
        { "settings",              &page.settingsButton,         { 764 - settings, 24, settings + 46, 20 } },
        { "credits",               &page.creditsDisplay,         { 764 - settings - credits, 19, credits, 28 } },
        { "velocity group",        &page.velocityGroup,          { 25, 65, 385, 122 } },
        { "Velocity",              &page.velocityLabel,          { 25, 75, 385, 20 } },
        { "strum group",           &page.strumGroup,             { 420, 65, 385, 122 } },
        { "Strum",                 &page.strumLabel,             { 420, 75, 385, 20 } },
        { "level knob",            &page.velocityLevelSlider,    { 144, 93, 65, 65 } },
        { "velocity humanize",     &page.velocityHumanizeSlider, { 226, 93, 65, 65 } },
        { "direction",             &page.directionSelector,      { 518, 107, 38, 38 } },
        { "spread knob",           &page.strumSpreadSlider,      { 579, 93, 65, 65 } },
        { "strum humanize",        &page.strumHumanizeSlider,    { 660, 93, 65, 65 } },
        { "Level",                 &page.levelLabel,             caption (page.levelLabel, 176) },
        { "Humanize (velocity)",   &page.velocityHumanizeLabel,  caption (page.velocityHumanizeLabel, 258) },
        { "Direction",             &page.directionLabel,         caption (page.directionLabel, 537) },
        { "Spread",                &page.spreadLabel,            caption (page.spreadLabel, 611) },
        { "Humanize (strum)",      &page.strumHumanizeLabel,     caption (page.strumHumanizeLabel, 692) },
        { "Output",                &page.outputLabel,            { 10, 10, page.outputLabel.textWidth + 5, 20 } },
        { "chord name",            &page.chordNameLabel,         { 340, 10, 100, 20 } },
        { "output group",          &page.outputGroup,            { 25, 197, 780, 110 } },
        { "output keyboard",       &page.outputKeyboard,         { 35, 237, 760, 60 } },
        { "transpose group",       &page.transposeGroup,         { 25, 317, 780, 47 } },
        { "left arrow",            &page.transposeLeftButton,    { 390, 331, 20, 20 } },
        { "right arrow",           &page.transposeRightButton,   { 420, 331, 20, 20 } },
        { "Transpose",             &page.transposeTitleLabel,    { 380 - title, 330, title, 20 } },
        { "transposition",         &page.transposeLabel,         { 450, 330, 150, 20 } },
        { "Reset",                 &page.resetButton,            { 785 - reset, 330, reset, 16 } },
        { "Input",                 &page.inputLabel,             { 10, 10, page.inputLabel.textWidth + 5, 20 } },
        { "bank name",             &page.bankNameLabel,          { 190, 8, 400, 25 } },
        { "Chord library",         &page.chordLibraryButton,     { 734 - library, 8, library + 36, 25 } },
        { "input group",           &page.inputGroup,             { 25, 374, 780, 110 } },
        { "input keyboard",        &page.inputKeyboard,          { 35, 414, 760, 60 } },
        { "favourite",             &page.favoriteButton,         { 415 - favourite / 2, 492, favourite, 33 } },
        { "modify area",           &page.modifyArea,             { 25, 533, 780, 117 } },
        { "start-session strip",   &page.startSessionStrip,      { 0, 658, 830, 40 } },
        { "footer",                &page.footer,                 { 0, 703, 830, 30 } } }));

    // The labels' own parents, and the stacking the construction order gives.
    EXPECT_EQ (page.chordNameLabel.getParentComponent(), &page.outputGroup);
    EXPECT_EQ (page.chordLibraryButton.getParentComponent(), &page.inputGroup);
    // The keyboards and captions are siblings of the groups, not children, so a higher child index
    // is what puts them in front of the group they appear in.
    EXPECT_GT (page.getIndexOfChildComponent (&page.outputKeyboard), page.getIndexOfChildComponent (&page.outputGroup));
    EXPECT_GT (page.getIndexOfChildComponent (&page.inputKeyboard), page.getIndexOfChildComponent (&page.inputGroup));
    EXPECT_GT (page.getIndexOfChildComponent (&page.levelLabel), page.getIndexOfChildComponent (&page.velocityGroup));
    EXPECT_GT (page.getIndexOfChildComponent (&page.footer), page.getIndexOfChildComponent (&page.modifyArea));

    // The update button is not on the page while no update is known.
    EXPECT_EQ (page.updateButton.getParentComponent(), nullptr);
}

TEST (MainPage, OpensWithoutABankShowingNoNames)
{
    Page p;
    auto& page = *p.page;

    EXPECT_EQ (page.bankNameLabel.getText(), "");
    EXPECT_EQ (page.chordNameLabel.getText(), "");
    EXPECT_EQ (page.transposeLabel.getText(), "");
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Favorite chord");
    // The property does not exist until a chord has been shown; afterwards it stays and holds true
    // or false, as the later tests check.
    EXPECT_FALSE (page.favoriteButton.getProperties().contains ("active"));
    EXPECT_EQ (page.inputKeyboard.chordBank, nullptr);
    EXPECT_EQ (page.outputKeyboard.chordBank, nullptr);

    // The captions as built, and how the two keyboards are set up.
    EXPECT_EQ ((juce::StringArray { page.levelLabel.getText(), page.velocityHumanizeLabel.getText(), page.directionLabel.getText(),
                                    page.spreadLabel.getText(), page.strumHumanizeLabel.getText(), page.velocityLabel.getText(),
                                    page.strumLabel.getText(), page.outputLabel.getText(), page.inputLabel.getText(),
                                    page.transposeTitleLabel.getText(), page.resetButton.getButtonText(),
                                    page.settingsButton.getButtonText(), page.chordLibraryButton.getButtonText() }),
               (juce::StringArray { "Level", "Humanize", "Direction", "Spread", "Humanize", "Velocity", "Strum", "Output", "Input",
                                    "Transpose", "Reset", "Settings", "Chord library" }));
    // The output keyboard is for display: it takes neither mouse nor keyboard focus, so playing by
    // mouse is left to the input keyboard.
    EXPECT_TRUE (page.outputKeyboard.chordMarkersHidden);
    EXPECT_FALSE (page.outputKeyboard.mouseInputEnabled);
    EXPECT_FALSE (page.outputKeyboard.getWantsKeyboardFocus());
    EXPECT_TRUE (page.inputKeyboard.mouseInputEnabled);
    EXPECT_EQ (page.inputKeyboard.getLowestVisibleKey(), 23);
    EXPECT_EQ (page.outputKeyboard.getLowestVisibleKey(), 23);

    // A page built while a bank is current shows its name and gives it to both keyboards.
    p.selectHistoryBank (2);
    // This page is built after the bank change, so it cannot rely on being told of it and has to
    // fetch the current bank from the processor while it is built.
    MainComponent second (*p.processor);
    EXPECT_EQ (second.bankNameLabel.getText(), "Jazz ballad");
    EXPECT_EQ (second.inputKeyboard.chordBank, p.processor->getCurrentBank());
    EXPECT_EQ (second.outputKeyboard.chordBank, p.processor->getCurrentBank());
}

//==============================================================================
TEST (MainPage, KnobsWriteThePlayerAndTheSettings)
{
    Page p;
    // Start values still in the message queue could otherwise arrive during the table and set the
    // change mark or overwrite a value under test.
    p.settle();
    auto& page = *p.page;
    auto& player = p.processor->player;

    struct Case
    {
        const char* what;
        juce::Slider& knob;
        double value;
        std::function<void()> check;
    };

    // The spread knob runs from 0 to 10 and stands for 15 ms a unit: 10 gives 150, 5 gives 75, and
    // 0.1 gives 1.5, which is rounded to 2. Rows for one knob must differ in value from the row
    // before, since a slider set to the value it has sends no notification.
    const Case cases[] = {
        { "level 100",            page.velocityLevelSlider,    100.0, [&] { EXPECT_EQ (player.velocityLevel.load(), 100); EXPECT_EQ (p.app.velocityLevel, 100); } },
        { "level to its top",     page.velocityLevelSlider,    127.0, [&] { EXPECT_EQ (player.velocityLevel.load(), 127); EXPECT_EQ (p.app.velocityLevel, 127); } },
        { "velocity humanize 70", page.velocityHumanizeSlider, 70.0,  [&] { EXPECT_EQ (player.velocityHumanize.load(), 70); EXPECT_EQ (p.app.velocityHumanize, 70); } },
        { "velocity humanize 13", page.velocityHumanizeSlider, 13.0,  [&] { EXPECT_EQ (player.velocityHumanize.load(), 13); EXPECT_EQ (p.app.velocityHumanize, 13); } },
        { "spread fully right",   page.strumSpreadSlider,      10.0,  [&] { EXPECT_EQ (player.strumDelayMs.load(), 150); EXPECT_EQ (p.app.strumDelayMs, 150); } },
        { "spread halfway",       page.strumSpreadSlider,      5.0,   [&] { EXPECT_EQ (player.strumDelayMs.load(), 75); EXPECT_EQ (p.app.strumDelayMs, 75); } },
        { "spread 0.1 (1.5 ms)",  page.strumSpreadSlider,      0.1,   [&] { EXPECT_EQ (player.strumDelayMs.load(), 2); EXPECT_EQ (p.app.strumDelayMs, 2); } },
        { "spread off",           page.strumSpreadSlider,      0.0,   [&] { EXPECT_EQ (player.strumDelayMs.load(), 0); EXPECT_EQ (p.app.strumDelayMs, 0); } },
        { "strum humanize 0.5",   page.strumHumanizeSlider,    0.5,   [&] { EXPECT_EQ (player.strumHumanize.load(), 0.5); EXPECT_EQ (p.app.strumHumanize, 0.5); } },
        { "strum humanize 1",     page.strumHumanizeSlider,    1.0,   [&] { EXPECT_EQ (player.strumHumanize.load(), 1.0); EXPECT_EQ (p.app.strumHumanize, 1.0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared for every row, so each change has to set the mark by itself.
        p.app.dirty = false;
        c.knob.setValue (c.value, juce::sendNotificationSync);
        // The synchronous notification runs the page's handler before setValue() returns, so the
        // row can be checked without pumping messages.
        c.check();
        EXPECT_TRUE (p.app.dirty.load());
    }

    // A knob at the value it has calls nothing.
    p.app.dirty = false;
    // The last row of the table left this knob at 1.0, so this call changes nothing and the mark
    // must stay clear.
    page.strumHumanizeSlider.setValue (1.0, juce::sendNotificationSync);
    EXPECT_FALSE (p.app.dirty.load());
}

TEST (MainPage, StartValuesAreWrittenBackShortlyAfterThePageIsBuilt)
{
    struct Case
    {
        const char* what;
        juce::var settings;
        int level, delayMs, velocityHumanize;
        double strumHumanize;
        // Whether at least one knob starts away from its low end and so writes its value back.
        bool marked;
    };

    // A delay of 200 comes back as the knob's top, 150, and a humanize of 0.333 as 0.33, the
    // nearest step. With level 1 and zeros elsewhere every knob starts at its low end, so nothing
    // is written. A stored level of 0 stays 0 in the application object although the knob shows 1.
    const Case cases[] = {
        { "defaults",                        withPlayingSettings (80, 5, 0, 0.0),    80, 5,   0,  0.0,  true },
        { "a strum delay above the knob",    withPlayingSettings (80, 200, 0, 0.0),  80, 150, 0,  0.0,  true },
        { "a humanize between its steps",    withPlayingSettings (80, 5, 12, 0.333), 80, 5,   12, 0.33, true },
        { "every knob at its low end",       withPlayingSettings (1, 0, 0, 0.0),     1,  0,   0,  0.0,  false },
        { "a level below the knob's range",  withPlayingSettings (0, 0, 0, 0.0),     0,  0,   0,  0.0,  false },
    };

    letEarlierStartupTasksRun();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Must come before the processor is made, which takes over the settings as it starts.
        useSettings (c.settings);
        VornorvelAudioProcessor processor;
        auto& app = processor.app;
        auto& player = processor.player;

        // Values the knobs would overwrite, and no change marked yet.
        player.velocityLevel = 7;
        player.strumDelayMs = 7;
        player.velocityHumanize = 7;
        player.strumHumanize = 0.7;
        // Cleared after the processor has been built, so that only the page's actions can set it
        // from here on.
        app.dirty = false;

        MainComponent page (processor);
        EXPECT_FALSE (app.dirty.load()) << "written back while the page was being built";
        // Delivers the knobs' posted notifications; everything checked after this is the result of
        // them.
        pumpPostedMessages();

        EXPECT_EQ (app.dirty.load(), c.marked);
        EXPECT_EQ ((int) app.velocityLevel, c.level);
        EXPECT_EQ (app.strumDelayMs, c.delayMs);
        EXPECT_EQ ((int) app.velocityHumanize, c.velocityHumanize);
        EXPECT_DOUBLE_EQ (app.strumHumanize, c.strumHumanize);

        // Only a knob whose start value differs from the low end of its range writes.
        EXPECT_EQ ((int) player.velocityLevel.load(), c.level > 1 ? c.level : 7);
        // The value 7 (0.7 for the strum humanize) survives where no write took place. In the
        // first row level and delay become 80 and 5, while both humanize values keep their marker.
        // The low end is 0 for these three knobs but 1 for the level.
        EXPECT_EQ (player.strumDelayMs.load(), c.delayMs > 0 ? c.delayMs : 7);
        EXPECT_EQ ((int) player.velocityHumanize.load(), c.velocityHumanize > 0 ? c.velocityHumanize : 7);
        EXPECT_DOUBLE_EQ (player.strumHumanize.load(), c.strumHumanize > 0.0 ? c.strumHumanize : 0.7);

        // The knobs show the value limited to their range.
        EXPECT_EQ (page.velocityLevelSlider.getValue(), juce::jmax (1, c.level));
    }

    // Takes the last row's playing settings out of the shared application object before other
    // tests use it.
    useSettings (librarySettings());
}

//==============================================================================
TEST (MainPage, ArrowsAndResetTransposeTheChordLastPlayedAndItSoundsTransposed)
{
    Page p;
    p.settle();
    auto& page = *p.page;
    p.selectHistoryBank (0);
    auto& host = p.host;
    auto& chord = p.chordOn (60);

    // Before any trigger key the arrows and Reset act on nothing.
    click (page.transposeRightButton);
    // No chord has been played, so Reset has no target; the chord on key 60 and the empty label
    // must stay as they are.
    click (page.resetButton);
    EXPECT_EQ ((int) chord.transpose, 0);
    EXPECT_EQ (page.transposeLabel.getText(), "");

    // Besides checking the untransposed notes, this makes 60 the player's last trigger key, which
    // the arrows need as their target.
    EXPECT_EQ (strike (host, 60), (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));
    EXPECT_EQ (lift (host, 60).size(), 3);
    // Clears what came before, so the mark checked below can come only from the two arrow clicks.
    p.app.dirty = false;

    click (page.transposeRightButton);
    click (page.transposeRightButton);
    EXPECT_EQ ((int) chord.transpose, 2);
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1 (+2)");
    // The label's stored text width has to follow the new text, since the layout works with
    // textWidth.
    EXPECT_EQ (page.transposeLabel.textWidth, (int) std::ceil (page.transposeLabel.getFont().getStringWidthFloat ("Chord 1 (+2)")));

    // Transposing marks the settings to be saved, and leaves the favourite alone.
    EXPECT_TRUE (p.app.dirty.load());
    EXPECT_FALSE ((bool) chord.favorited);

    // The next strike of the key sounds two semitones higher, and lets go of what it played.
    EXPECT_EQ (strike (host, 60), (juce::StringArray { "on 62 v90 ch1 @0", "on 66 v90 ch1 @0", "on 69 v90 ch1 @0" }));
    // The note-offs must carry the transposed numbers 62, 66 and 69. If they named the original
    // notes, the sounding ones would hang, and the receiver would not be silent.
    EXPECT_EQ (lift (host, 60), (juce::StringArray { "off 62 v100 ch1 @0", "off 66 v100 ch1 @0", "off 69 v100 ch1 @0" }));
    EXPECT_TRUE (host.receiver.isSilent());

    // Five steps down from +2 give -3, passing through 0, so the sign in the label changes as
    // well.
    for (int i = 0; i < 5; ++i)
        click (page.transposeLeftButton);

    EXPECT_EQ ((int) chord.transpose, -3);
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1 (-3)");

    click (page.resetButton);
    EXPECT_EQ ((int) chord.transpose, 0);
    // At 0 the bracketed part disappears altogether rather than showing "(+0)".
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1");

    EXPECT_EQ (strike (host, 60), (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));
    lift (host, 60);

    // The arrows follow the player's last trigger key: a key that maps no chord leaves
    // them nothing to act on, while the page still shows the chord selected before.
    host.press (70);
    // Pressing 70 has made it the last trigger key even though it maps no chord, so the arrow must
    // not fall back to the chord the label still shows.
    host.release (70);
    click (page.transposeRightButton);
    EXPECT_EQ ((int) chord.transpose, 0);
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1");
}

TEST (MainPage, ATranspositionChangeMarksTheSettingsToBeSaved)
{
    letEarlierStartupTasksRun();

    struct Case
    {
        const char* what;
        int from;
        // A plain function pointer picks the button from a page, because the table is written
        // before the page exists; the lambdas below capture nothing and so convert to it.
        juce::Button& (*button) (MainComponent&);
        int to;
        bool marked;
    };

    const auto right = [] (MainComponent& page) -> juce::Button& { return page.transposeRightButton; };
    const auto left = [] (MainComponent& page) -> juce::Button& { return page.transposeLeftButton; };
    const auto reset = [] (MainComponent& page) -> juce::Button& { return page.resetButton; };

    // The transposition is held in a signed byte, -128 to 127. The last three rows are clicks that
    // leave the value as it was, and those must not mark the settings as changed.
    const Case cases[] = {
        { "up",                  0,    right, 1,    true },
        { "down",                0,    left,  -1,   true },
        { "reset",               5,    reset, 0,    true },
        { "reset at 0",          0,    reset, 0,    false },
        { "up at the top end",   127,  right, 127,  false },
        { "down at the low end", -128, left,  -128, false },
    };

    Page p;
    p.settle();
    p.selectHistoryBank (0);
    // Playing the key once makes it the last trigger key, so that the buttons act on its chord in
    // every row.
    p.host.press (60);
    p.host.release (60);
    auto& chord = p.chordOn (60);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Written straight into the chord, past the buttons, so each row starts from its own value
        // without setting the mark.
        chord.transpose = (int8_t) c.from;
        p.app.dirty = false;
        click (c.button (*p.page));
        EXPECT_EQ ((int) chord.transpose, c.to);
        EXPECT_EQ (p.app.dirty.load(), c.marked);
    }
}

TEST (MainPage, ATranspositionIsSavedWithTheHistoryAndPlaysTransposedAfterARestart)
{
    {
        // The inner scope ends the page and the processor, and it is the processor's end that
        // writes the file read below.
        Page p;
        p.settle();
        p.selectHistoryBank (0);
        // Gives the arrow buttons their target chord.
        strike (p.host, 60);
        lift (p.host, 60);

        // Saved with nothing transposed: from here only the transposition marks a change.
        ASSERT_TRUE (p.app.saveSettings());
        click (p.page->transposeRightButton);
        click (p.page->transposeRightButton);
    }

    // The processor saved the settings when it went: the chord on key 60 (the bank's
    // first) holds its transposition in the file.
    const auto saved = readSettingsFile (juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})));
    // The first "chords" is the bank stored in the history entry, the second its list, in which
    // key 60 comes first.
    const auto& chords = saved["chordBankHistory"][0]["chords"]["chords"];
    EXPECT_EQ ((int) chords[0]["transpose"], 2);
    // The neighbouring chord must stay at 0, which shows that the transposition belongs to one
    // chord and not to the bank.
    EXPECT_EQ ((int) chords[1]["transpose"], 0);

    // A new application object reads the file, as the next process does; its processor
    // plays the chord two semitones higher.
    {
        // A separate application object passed in explicitly, so the processor cannot take the
        // shared one, which still holds the transposition in memory. It is declared first and
        // therefore outlives the processor.
        OrvelApp restarted;
        VornorvelAudioProcessor processor (restarted);
        ProcessorDriver host (processor);
        processor.selectHistoryBank (0);
        // Lets the player take over the selected bank before a key is struck.
        host.block();
        EXPECT_EQ (strike (host, 60), (juce::StringArray { "on 62 v90 ch1 @0", "on 66 v90 ch1 @0", "on 69 v90 ch1 @0" }));
        lift (host, 60);
    }

    useSettings (librarySettings());
}

TEST (MainPage, TranspositionStopsAtTheEndsOfItsRange)
{
    Page p;
    p.selectHistoryBank (0);
    auto& host = p.host;
    auto& chord = p.chordOn (60);
    host.press (60);
    host.release (60);

    // Starts one step before the end: the first click reaches 127 and the second must stay there.
    // Wrapping round in the signed byte would give -128.
    chord.transpose = 126;
    click (p.page->transposeRightButton);
    click (p.page->transposeRightButton);
    EXPECT_EQ ((int) chord.transpose, 127);
    EXPECT_EQ (p.page->transposeLabel.getText(), "Chord 1 (+127)");

    // The same at the other end: -127 goes to -128, and the second click must not turn into 127.
    chord.transpose = -127;
    click (p.page->transposeLeftButton);
    click (p.page->transposeLeftButton);
    EXPECT_EQ ((int) chord.transpose, -128);
    EXPECT_EQ (p.page->transposeLabel.getText(), "Chord 1 (-128)");
}

TEST (MainPage, TriggerKeysShowTheChordAndItsMarksAndReleaseEmptiesTheName)
{
    Page p;
    auto& page = *p.page;
    p.selectHistoryBank (0);
    auto& host = p.host;
    // Set before the key is pressed, as the label text is put together when the chord is shown.
    p.chordOn (62).transpose = -1;

    // One key press updates several things: both labels, the button's text and its "active"
    // property, and the chord that the favourite button will act on.
    host.press (62);
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 2");
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 2 (-1)");
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Unfavorite chord");
    EXPECT_TRUE ((bool) page.favoriteButton.getProperties()["active"]);
    EXPECT_EQ (page.selectedChord, &p.chordOn (62));

    // The button's width follows its text.
    EXPECT_EQ (page.favoriteButton.getWidth(), page.favoriteButton.textWidth + 51);

    // A key without a chord changes nothing while it goes down; any key going up empties
    // the name and leaves the rest.
    host.press (70);
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 2");
    // Key 62 is still held here, yet the release of an unrelated key clears the chord name.
    host.release (70);
    EXPECT_EQ (page.chordNameLabel.getText(), "");
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 2 (-1)");
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Unfavorite chord");
    host.release (62);

    host.press (60);
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 1");
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1");
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Favorite chord");
    // The property now exists and holds false, unlike on a fresh page, where it is missing.
    EXPECT_FALSE ((bool) page.favoriteButton.getProperties()["active"]);

    // A bank change, while the key is still down: the transposition text goes and the
    // bank name follows; the chord's name stays until the next key goes up.
    p.selectHistoryBank (3);
    EXPECT_EQ (page.bankNameLabel.getText(), "Velmar 1 - Dawn - brighter");
    EXPECT_EQ (page.transposeLabel.getText(), "");
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 1");
    // The selected chord belongs to the old bank, so the pointer has to be dropped; otherwise the
    // favourite button would go on marking a chord that is no longer in the current bank.
    EXPECT_EQ (page.selectedChord, nullptr);
    EXPECT_EQ (page.outputKeyboard.chordBank, p.processor->getCurrentBank());
}

TEST (MainPage, ABankChangeHidesTheModifyError)
{
    Page p;
    auto& page = *p.page;
    // The error is set directly, without a request that fails, so the test covers just the hiding.
    page.modifyArea.setError (true, "Insufficient credits!");
    ASSERT_TRUE (page.modifyArea.errorLabel.isVisible());

    p.selectHistoryBank (0);
    EXPECT_FALSE (page.modifyArea.errorLabel.isVisible());
}

TEST (MainPage, FavouriteMarksTheSelectedChordAndTheMarkIsSavedWithTheHistory)
{
    letEarlierStartupTasksRun();

    // Takes the position of the chord in the bank's list, not its key: in the first bank position
    // 0 is key 60 and position 1 is key 62.
    const auto chordFavourite = [] (const juce::var& settings, int entry, int chord)
    {
        return (bool) settings["chordBankHistory"][entry]["chords"]["chords"][chord]["favorited"];
    };

    {
        Page p;
        auto& page = *p.page;
        auto& host = p.host;
        p.selectHistoryBank (0);

        // Nothing selected yet, and again after a bank change: the button does nothing.
        p.app.dirty = false;
        click (page.favoriteButton);
        EXPECT_EQ (page.favoriteButton.getButtonText(), "Favorite chord");

        // Selects a chord, so that the bank change that follows has a selection to drop.
        host.press (62);
        host.release (62);
        p.selectHistoryBank (3);
        p.app.dirty = false;
        click (page.favoriteButton);
        // Keys 60 and 61 are read from the new bank here; both must keep the marks they were
        // stored with, and the click must not mark the settings either.
        EXPECT_FALSE ((bool) p.chordOn (60).favorited);
        EXPECT_TRUE ((bool) p.chordOn (61).favorited);
        EXPECT_FALSE (p.app.dirty.load());
        // The button keeps the text of the chord shown before the bank change, although nothing is
        // selected any more.
        EXPECT_EQ (page.favoriteButton.getButtonText(), "Unfavorite chord");

        // A chord played, then the button.
        p.selectHistoryBank (0);
        host.press (60);
        host.release (60);
        p.app.dirty = false;
        click (page.favoriteButton);

        EXPECT_TRUE ((bool) p.chordOn (60).favorited);
        EXPECT_TRUE (p.app.dirty.load());
        EXPECT_EQ (page.favoriteButton.getButtonText(), "Unfavorite chord");
        EXPECT_TRUE ((bool) page.favoriteButton.getProperties()["active"]);
        // The new text has another width, so the button is laid out again around x = 415 instead
        // of growing to one side.
        EXPECT_EQ (page.favoriteButton.getBounds(),
                   juce::Rectangle<int> (415 - (page.favoriteButton.textWidth + 51) / 2, 492, page.favoriteButton.textWidth + 51, 33));

        // And again: the mark goes.
        click (page.favoriteButton);
        EXPECT_FALSE ((bool) p.chordOn (60).favorited);
        EXPECT_EQ (page.favoriteButton.getButtonText(), "Favorite chord");
        EXPECT_FALSE ((bool) page.favoriteButton.getProperties()["active"]);
        // A third click sets the mark once more, so the chord goes into the file as a favourite.
        click (page.favoriteButton);
    }

    // The processor saved the settings when it went: the mark is in the history.
    const auto saved = readSettingsFile (juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})));
    // Position 0 was marked by this test, position 1 was already a favourite in the stored
    // history, and position 2 must stay unmarked.
    EXPECT_TRUE (chordFavourite (saved, 0, 0));
    EXPECT_TRUE (chordFavourite (saved, 0, 1));
    EXPECT_FALSE (chordFavourite (saved, 0, 2));

    useSettings (librarySettings());
}

TEST (MainPage, AChordNameLeftByLostAnnouncementsGoesWhenThePlayerIsReadAgain)
{
    Page p;
    auto& page = *p.page;
    p.selectHistoryBank (0);
    auto& host = p.host;

    // Leaves a chord name on the page, which only a release or a fresh look at the player can
    // remove.
    host.press (60);
    ASSERT_EQ (page.chordNameLabel.getText(), "Chord 1");

    // The release is played but its announcement never arrives: the player reports the
    // loss instead.
    host.block ({ juce::MidiMessage::noteOff (1, 60) });
    // On this signal the page asks the player for the key now held instead of relying on single
    // announcements. None is held, so the name is emptied.
    p.processor->player.announcementsLost.send();
    EXPECT_EQ (page.chordNameLabel.getText(), "");

    // A key held at the loss shows its chord.
    host.block ({ juce::MidiMessage::noteOn (1, 62, (uint8_t) 100) });
    // Key 62 is down by now, so the same signal has to bring its chord up, in the name as well as
    // in the transposition label.
    p.processor->player.announcementsLost.send();
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 2");
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 2");
}

//==============================================================================
TEST (MainPage, ANewerVersionShowsTheUpdateButtonAndItsPopupOnce)
{
    auto settings = signedInWithHistory();
    // Marks the popup as not shown yet; a page built while this is true shows the update button
    // alone.
    settings.getDynamicObject()->setProperty ("updateHasNagged", false);
    useSettings (settings);
    auto& app = OrvelApp::getInstance();
    // Has to be set before the page is created, because the page compares versions while it is
    // built.
    app.latestVersion = "1.5.0";

    {
        VornorvelAudioProcessor processor;
        // The processor has been built by now, so the mark found further down comes from the page,
        // which records that the popup was shown.
        app.dirty = false;
        MainComponent page (processor);
        page.setSize (830, 733);

        EXPECT_TRUE (isShown (page, page.updateButton));
        EXPECT_EQ (page.updateButton.getBounds(), juce::Rectangle<int> (160, 19, page.updateButton.textWidth + 22, 28));
        EXPECT_EQ (page.updateButton.getButtonText(), "Update Available");
        EXPECT_EQ (page.updateButton.getComponentID(), "modifyButton");
        // The popup opens while the page is built, before it has a size, so its bounds below also
        // show that resizing the page resizes the overlay.
        EXPECT_TRUE (isShown (page, page.overlay));
        EXPECT_EQ (page.overlay.popup, Popup::updateAvailable);
        EXPECT_EQ (page.overlay.getBounds(), page.getLocalBounds());
        EXPECT_TRUE (app.updateHasNagged);
        EXPECT_TRUE (app.dirty.load());

        // The button opens the popup again.
        click (page.overlay.closeButton);
        // Closing must take the overlay away first; otherwise the next click could not show that
        // the button opens it.
        EXPECT_FALSE (isShown (page, page.overlay));
        click (page.updateButton);
        EXPECT_TRUE (isShown (page, page.overlay));
        EXPECT_EQ (page.overlay.popup, Popup::updateAvailable);

        // The second page of the process (the window opened again) shows the button only.
        MainComponent again (processor);
        EXPECT_TRUE (isShown (again, again.updateButton));
        // The first page set updateHasNagged, and that flag lives in the shared application
        // object, so it holds for every later page.
        EXPECT_FALSE (isShown (again, again.overlay));
    }

    // Not newer: nothing.
    app.latestVersion = "1.4.2";
    {
        VornorvelAudioProcessor processor;
        MainComponent page (processor);
        // Version 1.4.2 does not count as newer, so the button is not even added to the page.
        EXPECT_EQ (page.updateButton.getParentComponent(), nullptr);
        EXPECT_FALSE (isShown (page, page.overlay));
    }

    // The version is kept in the shared application object; if it stayed set, pages in other tests
    // could show the update button.
    app.latestVersion = {};
    useSettings (librarySettings());
}

TEST (MainPage, UpdateNoticesArrivingLaterAndCreditRefusalsOpenTheirPopups)
{
    Page p;
    auto& page = *p.page;

    // A notice without the popup puts the button among the header's widgets: a popup
    // shown meanwhile stays above it.
    page.showOverlay (Popup::chordLibrary);
    // The second argument tells whether the popup should open; with false the notice adds just the
    // button and must leave the open popup alone.
    p.app.updateFound.send ("1.5.0", false);
    EXPECT_TRUE (isShown (page, page.updateButton));
    EXPECT_EQ (page.overlay.popup, Popup::chordLibrary);
    EXPECT_GT (page.getIndexOfChildComponent (&page.overlay), page.getIndexOfChildComponent (&page.updateButton));

    p.app.updateFound.send ("1.5.0", true);
    EXPECT_EQ (page.overlay.popup, Popup::updateAvailable);
    // Checks the kind of content too, as the popup value alone would not show that the matching
    // component was created.
    EXPECT_NE (dynamic_cast<UpdateAvailableComponent*> (page.overlay.content.get()), nullptr);

    // A credit refusal opens its popup whatever its flag, over the popup shown.
    for (bool verify : { false, true })
    {
        // Puts another popup up on each turn; without it the second turn would begin with the
        // credits popup already open and prove nothing.
        page.showOverlay (Popup::chordLibrary);
        p.app.needMoreCredits.send (verify);
        EXPECT_TRUE (isShown (page, page.overlay));
        EXPECT_EQ (page.overlay.popup, Popup::needMoreCredits);
        EXPECT_NE (dynamic_cast<NeedMoreCreditsComponent*> (page.overlay.content.get()), nullptr);
        // The last child is the frontmost one, so nothing on the page covers the popup.
        EXPECT_EQ (page.getIndexOfChildComponent (&page.overlay), page.getNumChildComponents() - 1);
        EXPECT_EQ (page.overlay.getBounds(), page.getLocalBounds());
    }
}

TEST (MainPage, TheChordLibraryButtonOpensTheLibraryOverThePage)
{
    Page p;
    auto& page = *p.page;

    click (page.chordLibraryButton);
    // A fatal check, because the lines after it, up to the click on the close button, make sense
    // only with the overlay open.
    ASSERT_TRUE (isShown (page, page.overlay));
    EXPECT_EQ (page.overlay.popup, Popup::chordLibrary);
    EXPECT_EQ (page.overlay.getBounds(), juce::Rectangle<int> (0, 0, 830, 733));

    click (page.overlay.closeButton);
    EXPECT_FALSE (isShown (page, page.overlay));

    // The favourite button goes through the same handler and opens nothing.
    page.handleButtonClick (&page.favoriteButton);
    // The overlay was closed just before, so it would have to be reopened by the handler to fail
    // this check.
    EXPECT_FALSE (isShown (page, page.overlay));
}

TEST (MainPage, CaptionsKeepTheLanguageTheyWereBuiltInWhileNewTextsFollowTheSwitch)
{
    Page p;
    auto& page = *p.page;
    p.selectHistoryBank (0);
    auto& host = p.host;

    // Switches the language for the rest of this test; the object is declared after the page,
    // whose captions are therefore already in English.
    const ScopedLanguage german ("de");
    EXPECT_EQ (page.levelLabel.getText(), "Level");
    EXPECT_EQ (page.transposeTitleLabel.getText(), "Transpose");

    host.press (62);
    // This text is chosen anew whenever a chord is shown, so it appears in the current language on
    // a page that was built in another.
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Favorit entfernen");

    // Captions are translated while a page is built, so a new page on the same processor is what
    // brings them into the new language.
    MainComponent reopened (*p.processor);
    EXPECT_EQ (reopened.levelLabel.getText(), "Stärke");
    EXPECT_EQ (reopened.transposeTitleLabel.getText(), "Transponieren");
    EXPECT_EQ (reopened.favoriteButton.getButtonText(), "Als Favorit markieren");
}

//==============================================================================
TEST (MainPageInWindow, DraggingTheSpreadKnobSetsTheStrumDelay)
{
    Page p;
    p.settle();
    auto& page = *p.page;
    TestWindow window (page, 830, 733);
    // The mouse positions below are offsets from the knob's centre, with y growing downwards, so
    // (0, -28) is the top.
    const auto centre = window.centreOf (page.strumSpreadSlider);

    // Pressed at the top: the middle of the knob's track.
    window.mouseDown (centre.translated (0, -28));
    // Pressing moves the knob at once, without a drag: halfway is 5 of 10, and at 15 ms a unit
    // that makes 75.
    EXPECT_EQ (p.processor->player.strumDelayMs.load(), 75);
    EXPECT_EQ (p.app.strumDelayMs, 75);

    // Round to the right and down past the end of the track: all the way.
    for (auto step : { juce::Point<int> (28, 0), juce::Point<int> (20, 20), juce::Point<int> (2, 28) })
        window.dragTo (centre + step);

    // The last point is almost straight down, in the gap beyond the end of the track. The value
    // must hold at 10 there and not jump over to the low end.
    window.mouseUp (centre.translated (2, 28));
    EXPECT_EQ (page.strumSpreadSlider.getValue(), 10.0);
    EXPECT_EQ (p.processor->player.strumDelayMs.load(), 150);
    EXPECT_EQ (p.app.strumDelayMs, 150);
}

TEST (MainPageInWindow, ClicksOnTheDirectionSelectorStepFromTheStoredDirectionAndSetThePlayer)
{
    // Stored upwards (1).
    Page p;
    p.settle();
    auto& page = *p.page;
    auto& player = p.processor->player;
    // Shows that the selector takes its start position from the stored direction; the steps below
    // count on from here.
    EXPECT_EQ (page.directionSelector.selectedIndex, 1u);
    TestWindow window (page, 830, 733);

    struct Step
    {
        // The selector's index and the player's mode are numbered differently: the mode is index +
        // 3, modulo 4, so 2 gives 1, 0 gives 3 and 1 gives 0. The settings store the index, not
        // the mode.
        int index, playMode, descending;
    };

    // Random and alternating leave the player's order flag as it was.
    const Step steps[] = { { 2, 1, 1 }, { 3, 2, 1 }, { 0, 3, 1 }, { 1, 0, 0 } };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.index);
        p.app.dirty = false;
        // Each click moves on by one position and wraps from 3 to 0, so the steps depend on each
        // other and on their order; four clicks lead back to the stored direction.
        window.click (page.directionSelector);

        EXPECT_EQ (page.directionSelector.selectedIndex, (size_t) s.index);
        EXPECT_EQ (player.playMode.load(), s.playMode);
        EXPECT_EQ (player.descending.load(), s.descending);
        EXPECT_EQ (p.app.strumDirection, s.index);
        EXPECT_TRUE (p.app.dirty.load());
    }
}
