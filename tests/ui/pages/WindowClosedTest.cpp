#include "core/audio/PluginProcessor.h"
#include "ui/pages/MainComponent.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/KeysLit.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/ProcessorDriver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace
{
    juce::StringArray soundingNotes (const ChordPlayer& player)
    {
        juce::StringArray notes;

        for (int n = 0; n < 128; ++n)
            if (player.getSoundingCount ((uint8_t) n) > 0)
                notes.add (juce::String (n));

        return notes;
    }

    std::unique_ptr<VornorvelAudioProcessorEditor> openWindow (VornorvelAudioProcessor& processor)
    {
        return std::unique_ptr<VornorvelAudioProcessorEditor> (static_cast<VornorvelAudioProcessorEditor*> (processor.createEditor()));
    }

    // The player delivers every 10 ms while anyone listens.
    constexpr int deliveryIntervalMs = 10;

    // Runs the message loop while a timer as frequent as the player's fires a few times,
    // and tells whether the player delivered anything on its timer meanwhile.
    bool deliversWhileTimersRun (const ChordPlayer& player)
    {
        const auto before = player.getNumTimedDeliveries();
        pumpWhileATimerFires (deliveryIntervalMs, 5);
        return player.getNumTimedDeliveries() != before;
    }

    // Runs the message loop until the player has delivered twice more on its timer: all
    // that it had for its listeners has arrived.
    bool deliveredTwiceMore (const ChordPlayer& player)
    {
        const auto before = player.getNumTimedDeliveries();
        return pumpUntil ([&] { return player.getNumTimedDeliveries() >= before + 2; });
    }
}

//==============================================================================
// Played for a long time with no window open, the player keeps no announcements for
// it and does no work on the message thread; a window that opens then shows what is
// held and sounding now. The history's first bank: C (60 64 67) on key 60, Dm (62 65
// 69) on 62, Am (57 60 64) on 64.
TEST (WindowClosed, APlayerWithoutAWindowDeliversNothingAndAWindowThatOpensShowsWhatIsHeldNow)
{
    useSettings (signedInWithHistory());
    VornorvelAudioProcessor processor;
    auto& player = processor.player;
    player.strumDelayMs = 0;
    processor.selectHistoryBank (0);
    ProcessorDriver host (processor);
    host.block();

    // Chord after chord, far more announcements than the player would keep; the chords
    // play as ever.
    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ (host.block ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }).size(), 3);
        ASSERT_EQ (host.block ({ juce::MidiMessage::noteOff (1, 60) }).size(), 3);
    }

    EXPECT_EQ (host.block ({ juce::MidiMessage::noteOn (1, 62, (uint8_t) 100), juce::MidiMessage::noteOn (1, 64, (uint8_t) 100) }),
               (juce::StringArray { "on 62 v90 ch1 @0", "on 65 v90 ch1 @0", "on 69 v90 ch1 @0",
                                    "on 57 v90 ch1 @0", "on 60 v90 ch1 @0", "on 64 v90 ch1 @0" }));

    // Nothing was delivered all this time, nor while timers as frequent as the player's
    // ran afterwards.
    EXPECT_FALSE (deliversWhileTimersRun (player));
    EXPECT_EQ (player.getNumTimedDeliveries(), 0);

    {
        auto editor = openWindow (processor);
        auto& page = editor->mainPage;

        ASSERT_TRUE (pumpUntil ([&] { return keysOn (page.inputKeyboard).size() == 2; }));
        EXPECT_GT (player.getNumTimedDeliveries(), 0);
        ASSERT_TRUE (deliveredTwiceMore (player));
        EXPECT_EQ (keysOn (page.inputKeyboard), (juce::StringArray { "62", "64" }));
        EXPECT_EQ (keysOn (page.outputKeyboard), (juce::StringArray { "57", "60", "62", "64", "65", "69" }));
        EXPECT_EQ (keysOn (page.outputKeyboard), soundingNotes (player));
        EXPECT_EQ (page.inputKeyboard.currentTriggerNote, std::optional<uint8_t> (64));
        EXPECT_EQ (page.chordNameLabel.getText(), "Chord 3");
        EXPECT_EQ (page.transposeLabel.getText(), "Chord 3");

        // Once the window is open, what is played shows as it happens.
        host.release (62);
        EXPECT_EQ (keysOn (page.inputKeyboard), juce::StringArray { "64" });
        EXPECT_EQ (page.chordNameLabel.getText(), "");
    }

    // The window closed, nothing is delivered any more. Meanwhile Am goes up and C is
    // struck (strummed again: the window's knobs wrote the stored 20 ms back): the
    // window opened again shows C.
    const auto deliveredWhileOpen = player.getNumTimedDeliveries();
    host.block ({ juce::MidiMessage::noteOff (1, 64), juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });

    for (int i = 0; i < 5; ++i)
        host.block();

    EXPECT_FALSE (deliversWhileTimersRun (player));
    EXPECT_EQ (player.getNumTimedDeliveries(), deliveredWhileOpen);

    auto editor = openWindow (processor);
    auto& page = editor->mainPage;
    ASSERT_TRUE (pumpUntil ([&] { return page.inputKeyboard.keyOn[60]; }));
    ASSERT_TRUE (deliveredTwiceMore (player));
    EXPECT_EQ (keysOn (page.inputKeyboard), juce::StringArray { "60" });
    EXPECT_EQ (keysOn (page.outputKeyboard), (juce::StringArray { "60", "64", "67" }));
    EXPECT_EQ (page.inputKeyboard.currentTriggerNote, std::optional<uint8_t> (60));
    EXPECT_EQ (page.chordNameLabel.getText(), "Chord 1");

    host.release (60);
    EXPECT_TRUE (host.receiver.isSilent());
}
