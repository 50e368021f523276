#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/keyboard/CustomMidiKeyboardComponent.h"
#include "ui/keyboard/Keyboard2Listener.h"
#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "ui/support/KeysLit.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/ProcessorDriver.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour lit (0xff426bff);
    const juce::Colour lastChord (0xe6a9c1ff);

    // A processor of its own, driven as a host drives it: 48 kHz, blocks of 10 ms.
    struct Host
    {
        juce::StringArray block (std::initializer_list<juce::MidiMessage> hostMessages = {}) { return driver.block (hostMessages); }

        VornorvelAudioProcessor processor;
        ProcessorDriver driver { processor };
        MidiReceiver& receiver = driver.receiver;

        // For blocks handed to the processor directly, bypassing the driver.
        juce::AudioBuffer<float> audio { 2, 480 };
        juce::MidiBuffer midi;
    };

    // The two keyboards as the main page builds them (output first), with the input
    // keyboard's listener attached to the processor's input state, at the page's places
    // moved up: output (35, 20, 760, 60), input (35, 100, 760, 60).
    struct Keyboards : juce::Component
    {
        explicit Keyboards (VornorvelAudioProcessor& p)
            : processor (p),
              output (p.outputKeyboardState, juce::KeyboardComponentBase::horizontalKeyboard, p, false),
              input (p.inputKeyboardState, juce::KeyboardComponentBase::horizontalKeyboard, p, true),
              listener (p)
        {
            processor.inputKeyboardState.addListener (&listener);

            output.chordMarkersHidden = true;
            output.mouseInputEnabled = false;
            output.setWantsKeyboardFocus (false);
            addAndMakeVisible (output);
            output.setLowestVisibleKey (23);
            addAndMakeVisible (input);
            input.setLowestVisibleKey (23);

            setBank (processor.getCurrentBank());
            setSize (830, 180);
        }

        // The main page's order: the listener is detached first.
        ~Keyboards() override
        {
            processor.inputKeyboardState.removeListener (&listener);
        }

        void setBank (std::shared_ptr<orvel::ChordBank> bank)
        {
            input.setChordBank (bank);
            output.setChordBank (bank);
        }

        void resized() override
        {
            output.setBounds (35, 20, 760, 60);
            input.setBounds (35, 100, 760, 60);
        }

        VornorvelAudioProcessor& processor;
        CustomMidiKeyboardComponent output;
        CustomMidiKeyboardComponent input;
        Keyboard2Listener listener;
    };

    // Where a key is, in the keyboard's own coordinates: the middle of its lower part
    // (below the black keys for a white key), and a point in its marker strip.
    juce::Point<int> lowerMiddle (const CustomMidiKeyboardComponent& keyboard, int note)
    {
        const auto r = keyboard.getRectangleForKey (note);
        const bool isBlack = juce::MidiMessage::isMidiNoteBlack (note);
        return { (int) r.getCentreX(), (int) (isBlack ? r.getY() + r.getHeight() * 0.5f : r.getBottom() - 14.0f) };
    }

    juce::Point<int> inStrip (const CustomMidiKeyboardComponent& keyboard, int note)
    {
        auto r = keyboard.getRectangleForKey (note);

        if (juce::MidiMessage::isMidiNoteBlack (note))
            r = r.withHeight (r.getHeight() * 0.9f);

        return { (int) r.getCentreX(), (int) r.getBottom() - 4 };
    }

    juce::Point<int> inWindow (const Keyboards& keyboards, const CustomMidiKeyboardComponent& keyboard, juce::Point<int> p)
    {
        return keyboards.getLocalPoint (&keyboard, p);
    }


    void useKeyboardSettings()
    {
        useSettings (librarySettings());
    }

    struct KeyboardSettingsInUse
    {
        KeyboardSettingsInUse() { useKeyboardSettings(); }
    };

    // The library's settings file in place before the processor reads it, the history's
    // first bank current (chords on 60, 62 (favourite) and 64) and no strum, so that a
    // chord's notes all go out in the block of its press.
    struct HostPlayingTheFirstBank : KeyboardSettingsInUse, Host
    {
        HostPlayingTheFirstBank()
        {
            processor.player.strumDelayMs = 0;
            processor.selectHistoryBank (0);
        }
    };

    const juce::StringArray none;
}

//==============================================================================
TEST (OnScreenKeyboardInWindow, APressReachesTheProcessorAsANoteOnChannelOneAndPlaysTheChord)
{
    useKeyboardSettings();
    Host host;
    Keyboards keyboards (host.processor);
    TestWindow window (keyboards, 830, 180);
    const auto key60 = inWindow (keyboards, keyboards.input, lowerMiddle (keyboards.input, 60));

    // Without a bank the processor passes the on-screen notes through as they came.
    window.mouseDown (key60);
    EXPECT_EQ (host.block(), juce::StringArray { "on 60 v102 ch1 @0" });
    window.mouseUp (key60);
    EXPECT_EQ (host.block(), juce::StringArray { "off 60 v0 ch1 @0" });

    // With a bank the key plays its chord, strummed upwards 20 ms apart.
    host.processor.player.strumDelayMs = 20;
    host.processor.selectHistoryBank (0);
    keyboards.setBank (host.processor.getCurrentBank());
    host.block();

    window.mouseDown (key60);
    juce::StringArray played;

    for (int i = 0; i < 5; ++i)
        played.addArray (host.block());

    EXPECT_EQ (played, (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));

    // The player's announcements light the trigger key and the chord's notes.
    ASSERT_TRUE (pumpUntil ([&] { return keysOn (keyboards.output).size() == 3; }));
    EXPECT_EQ (keysOn (keyboards.input), juce::StringArray { "60" });
    EXPECT_EQ (keysOn (keyboards.output), (juce::StringArray { "60", "64", "67" }));
    EXPECT_EQ (keyboards.input.currentTriggerNote, std::optional<uint8_t> (60));
    EXPECT_EQ (keyboards.output.currentTriggerNote, std::nullopt);

    window.mouseUp (key60);
    EXPECT_EQ (host.block(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
    ASSERT_TRUE (pumpUntil ([&] { return keysOn (keyboards.output).isEmpty() && keysOn (keyboards.input).isEmpty(); }));

    // The last chord's key keeps its mark after the release.
    EXPECT_EQ (keyboards.input.currentTriggerNote, std::optional<uint8_t> (60));
    EXPECT_TRUE (host.receiver.isSilent());
}

TEST (OnScreenKeyboardInWindow, OutputKeyboardIgnoresTheMouse)
{
    useKeyboardSettings();
    Host host;
    Keyboards keyboards (host.processor);
    TestWindow window (keyboards, 830, 180);

    const auto from = inWindow (keyboards, keyboards.output, lowerMiddle (keyboards.output, 60));
    const auto to = inWindow (keyboards, keyboards.output, lowerMiddle (keyboards.output, 67));
    window.click (from);
    window.drag (from, to);

    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (host.processor.outputKeyboardState.isNoteOnForChannels (0xffff, n)) << n;

    EXPECT_EQ (host.block(), none);
}

TEST (OnScreenKeyboardInWindow, DraggingOffTheKeysLetsTheKeyGoAndComingBackPlaysAgain)
{
    HostPlayingTheFirstBank host;
    Keyboards keyboards (host.processor);
    TestWindow window (keyboards, 830, 180);
    host.block();

    const auto key60 = inWindow (keyboards, keyboards.input, lowerMiddle (keyboards.input, 60));
    const auto key62 = inWindow (keyboards, keyboards.input, lowerMiddle (keyboards.input, 62));

    window.mouseDown (key60);
    EXPECT_EQ (host.block().size(), 3);

    // Above the keyboard, the button still down.
    window.dragTo ({ key60.x, keyboards.input.getY() - 10 });
    EXPECT_FALSE (host.processor.inputKeyboardState.isNoteOn (1, 60));
    EXPECT_EQ (host.block(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));

    window.dragTo (key62);
    EXPECT_TRUE (host.processor.inputKeyboardState.isNoteOn (1, 62));
    EXPECT_EQ (host.block(), (juce::StringArray { "on 62 v90 ch1 @0", "on 65 v90 ch1 @0", "on 69 v90 ch1 @0" }));

    window.mouseUp ({ key62.x, keyboards.input.getBottom() + 10 });
    host.block();
    EXPECT_TRUE (host.receiver.isSilent());
    EXPECT_FALSE (host.processor.player.isKeyDown (62));
}

TEST (OnScreenKeyboardInWindow, AKeyHeldWhenTheWindowClosesIsLetGo)
{
    HostPlayingTheFirstBank host;
    host.block();

    {
        juce::Component page;
        TestWindow window (page, 830, 180);
        auto keyboards = std::make_unique<Keyboards> (host.processor);
        page.addAndMakeVisible (*keyboards);

        window.mouseDown (inWindow (*keyboards, keyboards->input, lowerMiddle (keyboards->input, 60)));
        EXPECT_EQ (host.block().size(), 3);

        // The page goes with the mouse button still down.
        keyboards.reset();
    }

    EXPECT_FALSE (host.processor.inputKeyboardState.isNoteOnForChannels (0xffff, 60));
    EXPECT_EQ (host.block(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
    EXPECT_TRUE (host.receiver.isSilent());
    EXPECT_FALSE (host.processor.player.isKeyDown (60));
}

TEST (OnScreenKeyboardInWindow, AKeyTheProcessorCannotTakeIsNotDrawnAsHeld)
{
    HostPlayingTheFirstBank host;
    Keyboards keyboards (host.processor);
    TestWindow window (keyboards, 830, 180);
    host.block();

    auto& state = host.processor.inputKeyboardState;
    const auto key60 = lowerMiddle (keyboards.input, 60);
    const auto drawnDown = [&]
    {
        const auto image = renderComponent (keyboards.input);
        return image.getPixelAt (key60.x, key60.y) == lit;
    };

    // The host stops processing while a key is played over and over, until the hand-off
    // keeps its last places for note-offs.
    for (int i = 0; i < UiMidiQueue::capacity / 2; ++i)
    {
        state.noteOn (1, 72, 1.0f);
        state.noteOff (1, 72, 0.0f);
    }

    // A press now cannot reach the processor: the key is neither held nor drawn held.
    window.mouseDown (inWindow (keyboards, keyboards.input, key60));
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 60));
    EXPECT_FALSE (drawnDown());
    window.mouseUp (inWindow (keyboards, keyboards.input, key60));

    // The host processes again: nothing of the key pressed meanwhile sounds, nothing
    // is left sounding.
    host.driver.playOut();
    EXPECT_TRUE (host.receiver.isSilent()) << host.receiver.describeSounding().joinIntoString (", ");
    EXPECT_FALSE (host.processor.player.isKeyDown (60));

    // With room again, a press is held, drawn held and plays its chord.
    window.mouseDown (inWindow (keyboards, keyboards.input, key60));
    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_TRUE (drawnDown());
    EXPECT_EQ (host.block(), (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));

    window.mouseUp (inWindow (keyboards, keyboards.input, key60));
    EXPECT_EQ (host.block().size(), 3);
    EXPECT_TRUE (host.receiver.isSilent());
}

TEST (OnScreenKeyboard, TheListenerLetsGoOfWhatItPlayedWhenItGoes)
{
    HostPlayingTheFirstBank host;
    host.block();

    {
        Keyboard2Listener listener (host.processor);
        listener.handleNoteOn (nullptr, 5, 60, 0.3f);
        listener.handleNoteOn (nullptr, 5, 62, 0.3f);
        listener.handleNoteOff (nullptr, 5, 62, 0.3f);
        EXPECT_EQ (host.block(), (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));
    }

    EXPECT_EQ (host.block(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
    EXPECT_TRUE (host.receiver.isSilent());
}

TEST (OnScreenKeyboardInWindow, AnotherBankLetsGoOfTheKeyHeld)
{
    HostPlayingTheFirstBank host;
    Keyboards keyboards (host.processor);
    TestWindow window (keyboards, 830, 180);
    host.block();

    const auto key60 = inWindow (keyboards, keyboards.input, lowerMiddle (keyboards.input, 60));
    window.mouseDown (key60);
    host.block();
    ASSERT_TRUE (pumpUntil ([&] { return keyboards.input.keyOn[60]; }));

    // The main page hands the keyboards every new bank.
    host.processor.selectHistoryBank (2);
    keyboards.setBank (host.processor.getCurrentBank());
    EXPECT_FALSE (host.processor.inputKeyboardState.isNoteOn (1, 60));

    host.block();
    EXPECT_TRUE (host.receiver.isSilent());
    ASSERT_TRUE (pumpUntil ([&] { return ! keyboards.input.keyOn[60]; }));
    EXPECT_EQ (keysOn (keyboards.output), none);

    // The same bank again keeps a held key.
    window.mouseUp (key60);
    host.block();
    window.mouseDown (key60);
    host.block();
    keyboards.setBank (host.processor.getCurrentBank());
    EXPECT_TRUE (host.processor.inputKeyboardState.isNoteOn (1, 60));
    window.mouseUp (key60);
}

TEST (OnScreenKeyboard, KeysShowAfterAnnouncementsWereLost)
{
    // A bank of 64 chords of seven notes on keys 40 to 103.
    auto settings = librarySettings();
    settings.getDynamicObject()->setProperty ("chordBankHistory", juce::JSON::parse ("{" + burstHistoryJson() + "}")["chordBankHistory"]);
    useSettings (settings);

    Host host;
    host.processor.player.strumDelayMs = 0;
    host.processor.selectHistoryBank (0);
    Keyboards keyboards (host.processor);
    host.block();

    int losses = 0;
    auto token = host.processor.player.announcementsLost.subscribe ([&losses] { ++losses; });

    const auto everyKey = [] (bool on)
    {
        juce::MidiBuffer keys;

        for (int key = 40; key < 104; ++key)
            keys.addEvent (on ? juce::MidiMessage::noteOn (1, key, (uint8_t) 100) : juce::MidiMessage::noteOff (1, key), 0);

        return keys;
    };

    // The message thread is busy (a sign-in blocks it) while the keys are played many
    // times over; then eight keys stay down.
    for (int round = 0; round < 20; ++round)
    {
        for (const bool on : { true, false })
        {
            host.midi = everyKey (on);
            host.processor.processBlock (host.audio, host.midi);
        }
    }

    juce::MidiBuffer held;

    for (int key = 40; key < 48; ++key)
        held.addEvent (juce::MidiMessage::noteOn (1, key, (uint8_t) 100), 0);

    host.midi = held;
    host.processor.processBlock (host.audio, host.midi);

    ASSERT_TRUE (pumpUntil ([&] { return losses > 0; }));
    host.processor.player.deliverAnnouncements();   // whatever came after the loss, at once
    pumpPostedMessages();

    juce::StringArray heldKeys, sounding;

    for (int n = 0; n < 128; ++n)
    {
        if (host.processor.player.isKeyDown ((uint8_t) n))
            heldKeys.add (juce::String (n));

        if (host.processor.player.getSoundingCount ((uint8_t) n) > 0)
            sounding.add (juce::String (n));
    }

    EXPECT_EQ (heldKeys, (juce::StringArray { "40", "41", "42", "43", "44", "45", "46", "47" }));
    EXPECT_EQ (keysOn (keyboards.input), heldKeys);
    EXPECT_EQ (keysOn (keyboards.output), sounding);
    EXPECT_EQ (keyboards.input.currentTriggerNote, std::optional<uint8_t> (47));
}

//==============================================================================
TEST (OnScreenKeyboard, KeysHeldNotesSoundingAndMarkersInTheirColours)
{
    HostPlayingTheFirstBank host;
    Keyboards keyboards (host.processor);
    host.block();

    // Key 64 is held and its chord A minor (57 60 64) sounds; 60 was played last.
    host.block ({ juce::MidiMessage::noteOn (1, 64, (uint8_t) 100) });
    host.block ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });
    host.block ({ juce::MidiMessage::noteOff (1, 60) });
    ASSERT_TRUE (pumpUntil ([&] { return keyboards.output.keyOn[57] && ! keyboards.input.keyOn[60]; }));
    EXPECT_EQ (keysOn (keyboards.input), juce::StringArray { "64" });
    EXPECT_EQ (keysOn (keyboards.output), (juce::StringArray { "57", "60", "64" }));
    EXPECT_EQ (keyboards.input.currentTriggerNote, std::optional<uint8_t> (60));

    auto& in = keyboards.input;
    auto& out = keyboards.output;
    const auto currentFill = white.overlaidWith (lastChord);

    {
        const auto image = renderComponent (in);
        EXPECT_TRUE (pixelsMatch (image, {
            { "chord played last",           lowerMiddle (in, 60), currentFill },
            { "its plain marker",            inStrip (in, 60),     lit },
            { "favourite's marker",          inStrip (in, 62),     yellow },
            { "favourite's face",            lowerMiddle (in, 62), white },
            { "held trigger key",            lowerMiddle (in, 64), lit },
            { "key without a chord",         lowerMiddle (in, 65), white },
            { "no marker without a chord",   inStrip (in, 65),     white },
            { "black key",                   lowerMiddle (in, 61), black },
            { "no marker on a black key",    inStrip (in, 61),     black },
        }));
    }

    {
        // The output keyboard lights what sounds and marks nothing.
        const auto image = renderComponent (out);
        EXPECT_TRUE (pixelsMatch (image, {
            { "sounding 57", lowerMiddle (out, 57), lit },
            { "sounding 60", lowerMiddle (out, 60), lit },
            { "sounding 64", lowerMiddle (out, 64), lit },
            { "silent 62",   lowerMiddle (out, 62), white },
            { "no marker",   inStrip (out, 62),     white },
        }));
    }

    // A key down on the keyboard's own state is blue and shows no marker.
    host.processor.inputKeyboardState.noteOn (1, 62, 1.0f);
    {
        const auto image = renderComponent (in);
        EXPECT_TRUE (pixelsMatch (image, { { "pressed face", lowerMiddle (in, 62), lit },
                                           { "no marker while down", inStrip (in, 62), lit } }));
    }
    host.processor.inputKeyboardState.noteOff (1, 62, 0.0f);

    // A favourite black key, and no bank at all.
    host.processor.selectHistoryBank (3);   // F on 60, G (favourite) on 61
    keyboards.setBank (host.processor.getCurrentBank());
    EXPECT_TRUE (pixelsMatch (renderComponent (in), { { "favourite black key", inStrip (in, 61), yellow },
                                                      { "black face",          lowerMiddle (in, 61), black } }));

    keyboards.setBank (nullptr);
    in.keyOn[64] = false;
    EXPECT_TRUE (pixelsMatch (renderComponent (in), { { "plain key", inStrip (in, 60), white },
                                                      { "plain C",   lowerMiddle (in, 60), white } }));
}

TEST (OnScreenKeyboard, KeysAreOutlinedInBlackAndBlackKeysAreShortened)
{
    useKeyboardSettings();
    Host host;
    Keyboards keyboards (host.processor);
    auto& in = keyboards.input;
    const auto image = renderComponent (in, juce::Colours::red);
    const auto r = in.getRectangleForKey (65);   // F: no black key to its left
    const auto black61 = in.getRectangleForKey (61);

    EXPECT_TRUE (pixelsMatch (image, {
        { "left outline",                { (int) r.getX(), (int) r.getCentreY() },               black },
        { "face",                        { (int) r.getX() + 4, (int) r.getBottom() - 10 },       white },
        { "black key",                   { (int) (black61.getX() + black61.getWidth() * 0.25f), (int) (black61.getY() + black61.getHeight() * 0.85f) }, black },
        { "black key shortened",         { (int) (black61.getX() + black61.getWidth() * 0.25f), (int) (black61.getY() + black61.getHeight() * 0.95f) }, white },
    }));
}

TEST (OnScreenKeyboard, OctaveLabelsNameTheCKeys)
{
    const std::pair<int, const char*> labels[] { { 0, "-2" }, { 12, "-1" }, { 24, "C0" }, { 60, "C3" }, { 120, "C8" } };

    for (const auto& [note, text] : labels)
        EXPECT_EQ (CustomMidiKeyboardComponent::octaveLabel (note), text) << note;

    // Drawn black at the bottom of each visible C key, and on no other key.
    useKeyboardSettings();
    Host host;
    Keyboards keyboards (host.processor);
    auto& in = keyboards.input;
    const auto image = renderComponent (in);

    for (const int note : { 36, 48, 60, 72 })
    {
        const auto r = in.getRectangleForKey (note).getSmallestIntegerContainer();
        const auto labelArea = r.withTrimmedTop (r.getHeight() - 20).reduced (2, 0).withTrimmedBottom (7);
        EXPECT_TRUE (hasInk (image, labelArea, white)) << note;
        EXPECT_LE (nearestColourDistance (image, labelArea, black), 40) << note;   // small, anti-aliased
    }

    const auto d = in.getRectangleForKey (62).getSmallestIntegerContainer();
    EXPECT_FALSE (hasInk (image, d.withTrimmedTop (d.getHeight() - 20).reduced (2, 0).withTrimmedBottom (7), white));
}

//==============================================================================
TEST (OnScreenKeyboardPictures, BothKeyboardsWithAChordHeld)
{
    HostPlayingTheFirstBank host;
    host.block();

    writePictures ("keyboards-chord-held", [&host]
    {
        auto keyboards = std::make_unique<Keyboards> (host.processor);
        host.block ({ juce::MidiMessage::noteOff (1, 60) });
        host.block ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });
        pumpUntil ([&] { return keyboards->output.keyOn[67] && keyboards->input.keyOn[60]; });
        return keyboards;
    });
}
