#pragma once

#include "BlockClock.h"
#include "ChordPlayer.h"
#include "HostMidiOutput.h"
#include "core/events/OrvelBroadcaster.h"
#include "ThruNotes.h"
#include "UiMidiQueue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class OrvelApp;

// The plug-in instance the host drives: MIDI in, chord notes out, silent audio.
//
// Threads: the host's message thread builds and destroys it and makes the bank
// selections of the user interface; the audio thread runs processBlock; the host may
// restore the state on a thread of its own. Bank selections from any thread are
// serialised by selectionLock, which the audio thread never takes.
class VornorvelAudioProcessor : public juce::AudioProcessor
{
public:
    // Works with the process-wide OrvelApp.
    VornorvelAudioProcessor();

    // Works with the given application object instead: its settings, history and
    // session actions (tests give one that talks to a loopback service). The start-up
    // task still reports to the process-wide one.
    explicit VornorvelAudioProcessor (OrvelApp& application);

    ~VornorvelAudioProcessor() override;

    const juce::String getName() const override { return "VornOrvel"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==== bank selection ================================================================
    void selectHistoryBank (uint64_t index);
    void selectPackBank (uint16_t packIndex, uint64_t listIndex);
    void selectLatestHistoryBank();

    std::shared_ptr<orvel::ChordBank> getCurrentBank() const;
    uint64_t getBankStateCode() const;

    //==== on-screen keyboard ============================================================
    // Hands a note message of the on-screen input keyboard to the audio thread. While
    // the audio thread does not take them (a host that stopped processing), the queue
    // fills up; note-ons are then turned away, never the note-off of a note that went in.
    // Returns false when the message was turned away.
    bool addUiMidi (const juce::MidiMessage& message) { return uiMidi.push (message); }

    // Hands over a note-off for every on-screen note still held, for a keyboard that
    // goes away.
    void releaseUiNotes() { uiMidi.releaseAll(); }

    juce::MidiKeyboardState outputKeyboardState;
    juce::MidiKeyboardState inputKeyboardState;
    OrvelApp& app;

    // (bank, code) after every bank selection, delivered on the message thread.
    OrvelBroadcaster<std::shared_ptr<orvel::ChordBank>, uint64_t> bankChanged;

    ChordPlayer player;
    juce::PluginHostType hostType;

private:
    void makeCurrent (std::shared_ptr<orvel::ChordBank> bank, uint64_t code);
    void runBlock (int numSamples, juce::MidiBuffer& hostMidi, bool bypass) noexcept;
    void passThrough (juce::MidiBuffer& hostMidi, bool bankWasReplaced) noexcept;
    void playChords (juce::MidiBuffer& hostMidi, int32_t elapsedMs, bool bankWasReplaced) noexcept;
    void handleMidiMessage (const uint8_t* data, int size) noexcept;
    void addAllNotesOff (juce::MidiBuffer& buffer) noexcept;
    void stopPlayer (juce::MidiBuffer& buffer) noexcept;

    mutable juce::CriticalSection selectionLock;
    std::shared_ptr<orvel::ChordBank> currentBank;
    std::atomic<uint64_t> bankStateCode { 0 };

    HostMidiOutput output;
    UiMidiQueue uiMidi;
    BlockClock blockClock;

    // Set when the host stops the plug-in or prepares it again; the next block starts
    // the player afresh.
    std::atomic<bool> restartPending { false };

    //==== audio thread ===================================================================
    // Set by handleMidiMessage when the host asks every note to stop.
    bool passAllNotesOff = false;

    // Whether the last block was bypassed, and the notes that passed through (while
    // bypassed or without a bank) and still sound.
    bool bypassed = false;
    ThruNotes thruNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornorvelAudioProcessor)
};
