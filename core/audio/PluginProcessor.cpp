#include "PluginProcessor.h"
#include "MidiAppend.h"
#include "core/app/OrvelApp.h"
#include "core/platform/Platform.h"
#include "core/app/StartupTask.h"
#include "ui/VornorvelAudioProcessorEditor.h"

namespace
{
namespace FILE_LOCAL
{
    constexpr uint64_t historyKind = 1;
    constexpr uint64_t packKind = 2;
    constexpr int startupDelayMs = 3000;

    // Room for every message one block can produce: two per queued event, the
    // all-notes-off pair, the on-screen keyboard's notes and a busy host's thru MIDI.
    constexpr int outputMidiBytes = 128 * 1024;

    void addShortMessage (juce::MidiBuffer& buffer, uint8_t status, uint8_t data1, uint8_t data2) noexcept
    {
        const uint8_t bytes[] = { status, data1, data2 };
        MidiAppend::inOrder (buffer, bytes, 3, 0);
    }

    // Ends a note the player let out, on its channel and with the velocity of its own
    // note-offs.
    void addPlayerNoteOff (juce::MidiBuffer& buffer, uint8_t note) noexcept
    {
        addShortMessage (buffer, 0x80, note, 100);
    }
}
}

VornorvelAudioProcessor::VornorvelAudioProcessor()
    : VornorvelAudioProcessor (OrvelApp::getInstance())
{
}

VornorvelAudioProcessor::VornorvelAudioProcessor (OrvelApp& appToUse)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      app (appToUse),
      output (FILE_LOCAL::outputMidiBytes)
{
    // Stored playing settings may come from an edited file: keep them to the ranges
    // the controls offer before the player sees them.
    player.velocityLevel = (uint8_t) juce::jlimit (0, 127, (int) app.velocityLevel);
    player.strumDelayMs = juce::jlimit (0, ChordPlayer::maxStrumDelayMs, app.strumDelayMs);
    player.velocityHumanize = (uint8_t) juce::jlimit (0, ChordPlayer::maxVelocityHumanize, (int) app.velocityHumanize);
    player.strumHumanize = std::isfinite (app.strumHumanize) ? juce::jlimit (0.0, 1.0, app.strumHumanize) : 0.0;
    player.setStrumDirection (app.strumDirection);
    player.setUsageCounters (&app.chordTriggerCount, &app.chordTriggerDeltaCount, &app.dirty);

    player.setChordBank (currentBank);

    app.pluginHostDesc = hostType.getHostDescription();

    // The usage report and the pack sync, once the host has settled. The task uses
    // nothing of this instance, which may be gone by then.
    StartupTask::schedule (FILE_LOCAL::startupDelayMs, []
    {
        auto& application = OrvelApp::getInstance();
        application.sendTelemetry();
        application.loadPacks();
    });

    app.loadSettings();
    auto code = app.lang;

    if (code.isEmpty())
        code = platform::getUserLanguageCode();

    if (code.isEmpty())
        code = "en";

    app.setLanguage (code);
}

VornorvelAudioProcessor::~VornorvelAudioProcessor()
{
    if (app.dirty)
        app.saveSettings();
}

bool VornorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

// The host stops and starts the plug-in around these (and may change the sample rate or
// block size): the next block lets go of everything the last run left sounding or queued.
void VornorvelAudioProcessor::prepareToPlay (double, int)
{
    output.prepare();
    restartPending = true;
}

void VornorvelAudioProcessor::releaseResources()
{
    restartPending = true;
}

void VornorvelAudioProcessor::reset()
{
    restartPending = true;
}

juce::AudioProcessorEditor* VornorvelAudioProcessor::createEditor()
{
    return new VornorvelAudioProcessorEditor (*this);
}

//==============================================================================
void VornorvelAudioProcessor::addAllNotesOff (juce::MidiBuffer& buffer) noexcept
{
    FILE_LOCAL::addShortMessage (buffer, 0xb0, 123, 0);
    FILE_LOCAL::addShortMessage (buffer, 0xb0, 120, 0);
}

void VornorvelAudioProcessor::handleMidiMessage (const uint8_t* data, int size) noexcept
{
    if (size < 3 || data[1] > 127 || data[2] > 127)
        return;

    switch (data[0] & 0xf0)
    {
        case 0x90:
            if (data[2] > 0)
                player.noteOn (data[1]);
            else
                player.noteOff (data[1]);
            break;

        case 0x80:
            player.noteOff (data[1]);
            break;

        case 0xb0:
            // The host stops everything (transport stop, panic): let every held
            // trigger key go and pass the request on.
            if (data[1] == 123 || data[1] == 120)
            {
                player.releaseAllKeys();
                passAllNotesOff = true;
            }
            break;

        default:
            break;
    }
}

void VornorvelAudioProcessor::stopPlayer (juce::MidiBuffer& buffer) noexcept
{
    player.silence ([&buffer] (uint8_t note) { FILE_LOCAL::addPlayerNoteOff (buffer, note); });
}

void VornorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    runBlock (buffer.getNumSamples(), midiMessages, false);
}

// While the host bypasses the plug-in, MIDI passes through. The chord player does not
// hear the keys meanwhile, so when bypass begins it lets go of everything it plays.
void VornorvelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    runBlock (buffer.getNumSamples(), midiMessages, true);
}

// One block, bypassed or not. What the last run, or the player before bypass, left
// sounding is stopped first.
void VornorvelAudioProcessor::runBlock (int numSamples, juce::MidiBuffer& midiMessages, bool bypass) noexcept
{
    output.beginBlock();
    auto& out = output.messages();

    // The host stopped the plug-in and started it again, perhaps at another rate: nothing
    // of the last run goes on into this one.
    if (restartPending.load (std::memory_order_relaxed) && restartPending.exchange (false))
    {
        blockClock.reset();
        stopPlayer (out);
    }

    // A new bank ends every note the old one left sounding, each with a note-off of its
    // own: an instrument may ignore the All Notes Off that follows (MIDI lets one in Omni
    // mode do so).
    const bool playing = player.takePendingBank ([&out] (uint8_t note) { FILE_LOCAL::addPlayerNoteOff (out, note); });
    const bool bankWasReplaced = player.allNotesOffPending.load (std::memory_order_relaxed)
                                  && player.allNotesOffPending.exchange (false);
    const auto elapsedMs = blockClock.advance (numSamples, getSampleRate());

    if (bypass != bypassed)
    {
        bypassed = bypass;

        if (bypass)
            stopPlayer (out);
    }

    if (bypass || ! playing)
        passThrough (midiMessages, bankWasReplaced);
    else
        playChords (midiMessages, elapsedMs, bankWasReplaced);
}

// MIDI passes through, and on-screen keyboard notes come out as themselves. A bank that
// was just dropped had its notes ended as the block took the change; the two controllers
// follow here. The notes passing through are followed until their note-offs pass too:
// those still sounding when the player takes the keys are ended then.
void VornorvelAudioProcessor::passThrough (juce::MidiBuffer& midiMessages, bool bankWasReplaced) noexcept
{
    auto& out = output.messages();

    if (bankWasReplaced)
        addAllNotesOff (out);

    uiMidi.drain ([this, &out] (const uint8_t* bytes, int size)
    {
        MidiAppend::inOrder (out, bytes, size, 0);
        thruNotes.track (bytes, size);
    });

    for (const auto metadata : midiMessages)
        thruNotes.track (metadata.data, metadata.numBytes);

    // With nothing to add, the host's buffer is left exactly as it came.
    if (! output.isEmpty())
        output.prepend (midiMessages);
}

// The chord player hears the keys; its notes replace the host's MIDI.
void VornorvelAudioProcessor::playChords (juce::MidiBuffer& midiMessages, int32_t elapsedMs, bool bankWasReplaced) noexcept
{
    auto& out = output.messages();

    // The player takes the keys (again): the notes that passed through while the plug-in
    // was bypassed or had no bank would get no note-off from it.
    thruNotes.endAll ([&out] (uint8_t channel, uint8_t note)
    {
        FILE_LOCAL::addShortMessage (out, (uint8_t) (0x80 | channel), note, 100);
    });

    player.ageQueue (elapsedMs);
    passAllNotesOff = false;

    if (! uiMidi.isEmpty())
        uiMidi.drain ([this] (const uint8_t* bytes, int size) { handleMidiMessage (bytes, size); });

    for (const auto metadata : midiMessages)
        handleMidiMessage (metadata.data, metadata.numBytes);

    if (bankWasReplaced || passAllNotesOff)
        addAllNotesOff (out);

    while (const auto event = player.popDueEvent())
    {
        const auto channelBits = (uint8_t) juce::jlimit (0, 15, (int) event->channel - 1);
        const auto note = (uint8_t) (event->note & 0x7f);
        const auto velocity = (uint8_t) juce::jlimit (0, 127, (int) event->velocity);

        // A note that another chord already holds is struck again: end it first.
        if (event->isNoteOn && player.getSoundingCount (note) > 1)
            FILE_LOCAL::addShortMessage (out, (uint8_t) (0x80 | channelBits), note, velocity);

        FILE_LOCAL::addShortMessage (out, (uint8_t) ((event->isNoteOn ? 0x90 : 0x80) | channelBits), note, velocity);
    }

    if (output.isEmpty() && midiMessages.isEmpty())
        return;

    output.replace (midiMessages);
}

//==============================================================================
void VornorvelAudioProcessor::makeCurrent (std::shared_ptr<orvel::ChordBank> bank, uint64_t code)
{
    const juce::ScopedLock sl (selectionLock);
    currentBank = bank;
    bankStateCode = code;
    player.setChordBank (bank);
    bankChanged.sendAsync (bank, code);
}

std::shared_ptr<orvel::ChordBank> VornorvelAudioProcessor::getCurrentBank() const
{
    const juce::ScopedLock sl (selectionLock);
    return currentBank;
}

uint64_t VornorvelAudioProcessor::getBankStateCode() const
{
    return bankStateCode.load();
}

void VornorvelAudioProcessor::selectHistoryBank (uint64_t index)
{
    app.loadSettings();
    std::shared_ptr<orvel::ChordBank> bank;

    {
        const juce::ScopedLock sl (app.listLock);

        if (index < app.chordBankHistory.size())
            bank = app.chordBankHistory[(size_t) index].bank;
    }

    if (bank != nullptr)
        makeCurrent (bank, index | (FILE_LOCAL::historyKind << 56));
}

void VornorvelAudioProcessor::selectPackBank (uint16_t packIndex, uint64_t listIndex)
{
    PackBank list;
    juce::String packName;

    {
        const juce::ScopedLock sl (app.listLock);

        if (packIndex >= app.chordPacks.size())
            return;

        const auto& pack = app.chordPacks[packIndex];

        if (listIndex >= pack.chord_banks.size())
            return;

        list = pack.chord_banks[(size_t) listIndex];
        packName = pack.name;
    }

    makeCurrent (orvel::ChordBank::fromPackItem (list, packName),
                 ((uint64_t) packIndex << 40) | (listIndex & 0xffffffffffull) | (FILE_LOCAL::packKind << 56));
}

void VornorvelAudioProcessor::selectLatestHistoryBank()
{
    app.loadSettings();
    int64_t latest = -1;

    {
        const juce::ScopedLock sl (app.listLock);

        for (auto i = (int64_t) app.chordBankHistory.size(); --i >= 0;)
        {
            if (app.chordBankHistory[(size_t) i].statusCode == ChordBankStatus::ok)
            {
                latest = i;
                break;
            }
        }
    }

    if (latest >= 0)
        selectHistoryBank ((uint64_t) latest);
}

void VornorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto code = bankStateCode.load();
    uint8_t bytes[8];

    for (int i = 0; i < 8; ++i)
        bytes[i] = (uint8_t) (code >> (8 * i));

    destData.append (bytes, sizeof (bytes));
}

void VornorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes != 8 || data == nullptr)
    {
        selectLatestHistoryBank();
        return;
    }

    uint64_t code = 0;

    for (int i = 0; i < 8; ++i)
        code |= (uint64_t) static_cast<const uint8_t*> (data)[i] << (8 * i);

    switch (code >> 56)
    {
        case FILE_LOCAL::historyKind:
            selectHistoryBank (code & 0x00ffffffffffffffull);
            break;

        case FILE_LOCAL::packKind:
            selectPackBank ((uint16_t) ((code >> 40) & 0xffff), code & 0xffffffffffull);
            break;

        default:
            makeCurrent (nullptr, 0);
            break;
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VornorvelAudioProcessor();
}
