#include "core/audio/PluginProcessor.h"
#include "ui/pages/MainComponent.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/Layout.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/ProcessorDriver.h"
#include "ui/support/RepaintWatcher.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

using namespace testing_support;

namespace
{
    // The plug-in's window on the main page, shown on the display, playing the history's
    // first bank: C (60 64 67) on key 60, Dm (62 65 69, favourite) on 62, Am (57 60 64)
    // on 64; strummed 20 ms upwards. (Only a component on the display has what moves
    // or resizes repainted.)
    struct SignedInWithHistory
    {
        SignedInWithHistory() { useSettings (signedInWithHistory()); }
    };

    struct PlayingWindow : SignedInWithHistory
    {
        PlayingWindow()
        {
            // The knobs' start values come in messages posted as the page was built,
            // before the bank change's: they are in once the page has the bank.
            window.processor->selectHistoryBank (0);
            const auto bank = window.processor->getCurrentBank();
            EXPECT_TRUE (pumpUntil ([&] { return page.inputKeyboard.chordBank == bank; }));
            host.block();
            TestWindow::settle();
        }

        // A key struck or let go, and the notes of its strum played out.
        void strike (int key) { host.press (key); host.playOut(); }
        void lift (int key)   { host.release (key); host.playOut(); }

        PluginWindow window;
        TestWindow display { window, 830, 733 };
        MainComponent& page = window.editor->mainPage;
        ProcessorDriver host { *window.processor };
    };

    juce::Rectangle<int> keyArea (const CustomMidiKeyboardComponent& keyboard, int note)
    {
        return keyboard.getRectangleForKey (note).getSmallestIntegerContainer();
    }

    // Each area once, in a fixed order.
    std::vector<juce::Rectangle<int>> distinct (std::vector<juce::Rectangle<int>> areas)
    {
        const auto before = [] (juce::Rectangle<int> a, juce::Rectangle<int> b)
        {
            return std::make_tuple (a.getX(), a.getY(), a.getWidth(), a.getHeight())
                 < std::make_tuple (b.getX(), b.getY(), b.getWidth(), b.getHeight());
        };

        std::sort (areas.begin(), areas.end(), before);
        areas.erase (std::unique (areas.begin(), areas.end()), areas.end());
        return areas;
    }

    std::vector<juce::Rectangle<int>> keyAreas (const CustomMidiKeyboardComponent& keyboard, std::initializer_list<int> notes)
    {
        std::vector<juce::Rectangle<int>> areas;

        for (const auto note : notes)
            areas.push_back (keyArea (keyboard, note));

        return distinct (areas);
    }

    juce::String describe (const std::vector<juce::Rectangle<int>>& areas)
    {
        juce::StringArray out;

        for (const auto& a : areas)
            out.add (testing_support::describe (a));

        return out.joinIntoString (" ");
    }
}

//==============================================================================
TEST (RepaintInWindow, AKeyRepaintsExactlyItsOwnRectangle)
{
    PlayingWindow w;
    auto& page = w.page;
    auto& in = page.inputKeyboard;
    auto& out = page.outputKeyboard;
    RepaintWatcher input (in), output (out);

    struct Case
    {
        const char* what;
        std::function<void()> play;
        std::vector<juce::Rectangle<int>> inputAreas, outputAreas;
    };

    const std::vector<Case> cases {
        { "C struck: its trigger key, which becomes the chord played last, and its notes",
          [&] { w.strike (60); },            keyAreas (in, { 60 }),      keyAreas (out, { 60, 64, 67 }) },
        { "C let go",
          [&] { w.lift (60); },              keyAreas (in, { 60 }),      keyAreas (out, { 60, 64, 67 }) },
        { "Dm struck: the mark of the chord played last moves from C to it",
          [&] { w.strike (62); },            keyAreas (in, { 60, 62 }),  keyAreas (out, { 62, 65, 69 }) },
        { "a black key without a chord, played as itself",
          [&] { w.strike (70); },            keyAreas (in, { 70 }),      keyAreas (out, { 70 }) },
        { "B struck and let go beside A# held: A#, lit, is repainted whole with it",
          [&] { w.strike (71); w.lift (71); }, keyAreas (in, { 70, 71 }), keyAreas (out, { 70, 71 }) },
        { "a block in which nothing happens",
          [&] { w.host.block(); },           {},                         {} },
        { "the player read again with nothing changed",
          [&] { w.window.processor->player.announcementsLost.send(); }, {}, {} },
        { "both let go",
          [&] { w.lift (70); w.lift (62); }, keyAreas (in, { 62, 70 }),  keyAreas (out, { 62, 65, 69, 70 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.play();
        EXPECT_EQ (describe (distinct (input.takeAreas())), describe (c.inputAreas));
        EXPECT_EQ (describe (distinct (output.takeAreas())), describe (c.outputAreas));
        EXPECT_TRUE (sameAsPaintedWhole (input));
        EXPECT_TRUE (sameAsPaintedWhole (output));
    }

    // Scrolled, the keys lie elsewhere, off whole pixels: a key repaints where it is now,
    // a white key with the black keys beside it whole.
    in.setLowestVisibleKey (30);
    ASSERT_NE (keyArea (in, 64), keyArea (out, 64));
    input.takeAreas();
    w.strike (64);
    EXPECT_EQ (describe (distinct (input.takeAreas())), describe (keyAreas (in, { 61, 62, 63, 64 })));
    EXPECT_TRUE (sameAsPaintedWhole (input));
    w.lift (64);
}

// A key repainted alone is drawn with the keys beside it over and under it, clipped to
// the areas repainted: every key of an octave, white and black, lit and let go, shows as
// though the keyboard were painted whole, at the keyboard's origin and where the window's
// peer paints it.
TEST (RepaintInWindow, EveryKeyOfAnOctaveRepaintedAloneShowsAsTheWholeKeyboardPainted)
{
    PlayingWindow w;
    auto& page = w.page;
    RepaintWatcher input (page.inputKeyboard), output (page.outputKeyboard);

    // No chord on these keys: each is played as itself, lit on both keyboards.
    for (int note = 48; note < 60; ++note)
    {
        SCOPED_TRACE (note);

        for (const bool down : { true, false })
        {
            if (down)
                w.strike (note);
            else
                w.lift (note);

            EXPECT_EQ (describe (distinct (input.takeAreas())), describe (keyAreas (page.inputKeyboard, { note })));
            EXPECT_TRUE (sameAsPaintedWhole (input));
            EXPECT_TRUE (sameAsPaintedWhole (output));
        }
    }
}

// A key repainted shows the keys beside it as they are now: a white key and the black
// keys over it, held and let go in turn, show as though the keyboards were painted whole,
// seen from the keyboard and from the window, where the keyboard lies elsewhere in the
// image painted.
TEST (RepaintInWindow, KeysHeldBesideEachOtherShowAsTheWholeKeyboardPainted)
{
    PlayingWindow w;
    auto& page = w.page;
    RepaintWatcher input (page.inputKeyboard), output (page.outputKeyboard), window (w.window);

    struct Step
    {
        const char* what;
        int key;
        bool down;
    };

    // No chord on these keys: each is played as itself. D is let go and struck again
    // with its neighbours in the same looks as before.
    const std::vector<Step> steps {
        { "C# struck",           49, true },
        { "C struck beside it",  48, true },
        { "D struck",            50, true },
        { "C let go",            48, false },
        { "D let go",            50, false },
        { "D struck again",      50, true },
        { "C# let go",           49, false },
        { "D let go again",      50, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        if (step.down)
            w.strike (step.key);
        else
            w.lift (step.key);

        EXPECT_TRUE (sameAsPaintedWhole (input));
        EXPECT_TRUE (sameAsPaintedWhole (output));
        EXPECT_TRUE (sameAsPaintedWhole (window));
    }
}

// The framework's keyboard repaints the key the mouse comes to and the one it leaves, and
// from its timer a key pressed or let go there: beside black keys held, lit, they show
// as though the keyboard were painted whole.
TEST (RepaintInWindow, KeysTheMouseMovesOverAndPressesShowAsTheWholeKeyboardPainted)
{
    PlayingWindow w;
    auto& keyboard = w.page.inputKeyboard;
    auto& keyState = w.window.processor->inputKeyboardState;
    RepaintWatcher input (keyboard);

    // C# held by the host, without a chord: lit as itself. D# held on the keyboard, as by
    // a computer key, drawn held once the keyboard's timer has seen it.
    const auto repainted = [&] (int note)
    {
        return pumpUntil ([&, key = keyArea (keyboard, note)]
        {
            const auto asked = input.takeAreas();
            return std::any_of (asked.begin(), asked.end(), [&] (juce::Rectangle<int> a) { return a.contains (key); });
        });
    };

    w.host.press (49);
    input.takeAreas();
    keyState.noteOn (1, 51, 1.0f);
    ASSERT_TRUE (repainted (51));
    EXPECT_TRUE (sameAsPaintedWhole (input));

    // Below the black keys for a white key, in the middle of a black key.
    const auto on = [&] (int note)
    {
        const auto r = keyboard.getRectangleForKey (note);
        const auto y = juce::MidiMessage::isMidiNoteBlack (note) ? r.getCentreY() : r.getBottom() - 10.0f;
        return w.window.getLocalPoint (&keyboard, juce::Point<float> (r.getCentreX(), y).toInt());
    };

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int pressedOrLetGo;   // the key the keyboard's timer repaints; -1 for none
    };

    const std::vector<Step> steps {
        { "over C",             [&] { w.display.moveMouse (on (48)); },  -1 },
        { "over D",             [&] { w.display.moveMouse (on (50)); },  -1 },
        { "over D#",            [&] { w.display.moveMouse (on (51)); },  -1 },
        { "over D again",       [&] { w.display.moveMouse (on (50)); },  -1 },
        { "D pressed",          [&] { w.display.mouseDown (on (50)); },  50 },
        { "D let go",           [&] { w.display.mouseUp (on (50)); },    50 },
        { "C pressed",          [&] { w.display.mouseDown (on (48)); },  48 },
        { "dragged off",        [&] { w.display.dragTo (on (48) + juce::Point<int> (0, 40)); }, 48 },
        { "let go off the keys", [&] { w.display.mouseUp (on (48) + juce::Point<int> (0, 40)); }, -1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        input.takeAreas();
        step.act();
        TestWindow::settle();

        if (step.pressedOrLetGo >= 0)
            ASSERT_TRUE (repainted (step.pressedOrLetGo));

        EXPECT_TRUE (sameAsPaintedWhole (input));
    }

    keyState.noteOff (1, 51, 0.0f);
    w.host.release (49);
}

TEST (RepaintInWindow, AChordRepaintsItsKeysAndTheLabelsThatChangeAndTheWindowShowsAllOfIt)
{
    PlayingWindow w;
    auto& page = w.page;
    RepaintWatcher watcher (w.window);

    const auto inWindow = [&] (const juce::Component& c, juce::Rectangle<int> area)
    {
        return w.window.getLocalArea (&c, area);
    };

    // What a step may repaint: the keys it plays on both keyboards, the chord's name,
    // its transposition, and the favourite button where it is before and after.
    const auto mayRepaint = [&] (const std::vector<int>& notes, juce::Rectangle<int> buttonBefore)
    {
        std::vector<juce::Rectangle<int>> areas { buttonBefore };

        for (const auto note : notes)
            for (const auto* keyboard : { &page.inputKeyboard, &page.outputKeyboard })
                areas.push_back (inWindow (*keyboard, keyArea (*keyboard, note)));

        areas.push_back (inWindow (page.chordNameLabel, page.chordNameLabel.getLocalBounds()));
        areas.push_back (inWindow (page, page.transposeLabel.getBounds()));
        areas.push_back (inWindow (page, page.favoriteButton.getBounds()));
        return areas;
    };

    struct Step
    {
        const char* what;
        std::function<void()> play;
        std::vector<int> notes;
    };

    const std::vector<Step> steps {
        { "C struck",                     [&] { w.strike (60); },                 { 60, 64, 67 } },
        { "C let go",                     [&] { w.lift (60); },                   { 60, 64, 67 } },
        { "Dm, a favourite, struck",      [&] { w.strike (62); },                 { 60, 62, 65, 69 } },
        { "Dm let go",                    [&] { w.lift (62); },                   { 62, 65, 69 } },
        { "a key without a chord",        [&] { w.strike (70); w.lift (70); },    { 70 } },
        { "Am struck and let go",         [&] { w.strike (64); w.lift (64); },    { 57, 60, 62, 64 } },
        { "Am and C held together",       [&] { w.strike (64); w.strike (60); },  { 57, 60, 64, 67 } },
        { "both let go",                  [&] { w.lift (64); w.lift (60); },      { 57, 60, 64, 67 } },
    };

    int64_t pixels = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto buttonBefore = inWindow (page, page.favoriteButton.getBounds());
        step.play();

        const auto allowed = mayRepaint (step.notes, buttonBefore);
        juce::StringArray outside;

        for (const auto& area : watcher.takeAreas())
        {
            pixels += area.getWidth() * area.getHeight();

            if (std::none_of (allowed.begin(), allowed.end(), [&] (juce::Rectangle<int> a) { return a.contains (area); }))
                outside.add (testing_support::describe (area));
        }

        EXPECT_TRUE (outside.isEmpty()) << "repainted beyond what changed: " << outside.joinIntoString (" ");
        EXPECT_TRUE (sameAsPaintedWhole (watcher));
    }

    EXPECT_GT (pixels, 0);

    // Another bank, a chord transposed, the favourite mark set by the button: the
    // window shows each change whole.
    w.window.processor->selectHistoryBank (3);
    ASSERT_TRUE (pumpUntil ([&] { return page.inputKeyboard.chordBank == w.window.processor->getCurrentBank(); }));
    EXPECT_TRUE (sameAsPaintedWhole (watcher));

    w.host.block();
    w.strike (60);
    page.transposeRightButton.triggerClick();
    TestWindow::settle();
    EXPECT_EQ (page.transposeLabel.getText(), "Chord 1 (+1)");
    EXPECT_TRUE (sameAsPaintedWhole (watcher));

    page.favoriteButton.triggerClick();
    TestWindow::settle();
    EXPECT_EQ (page.favoriteButton.getButtonText(), "Unfavorite chord");
    EXPECT_TRUE (sameAsPaintedWhole (watcher));

    w.lift (60);
    EXPECT_TRUE (sameAsPaintedWhole (watcher));
}
