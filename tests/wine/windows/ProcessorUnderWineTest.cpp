// The Windows plug-in as a Windows host loads it: built for Windows with the host's
// side of JUCE's VST3 hosting and run under Wine (tests/wine/run-windows-tests.sh), each
// test in a process of its own. MIDI in and chords out, the 8-byte host state, and the
// settings file in the roaming application-data folder with Windows line ends.

#include "support/HostedPlugin.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    using Bytes = std::vector<uint8_t>;

    // Where the Windows plug-in keeps its settings: %APPDATA%\vorn-orvel\data.json, as
    // JUCE names the roaming folder (the plug-in asks the shell itself).
    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("vorn-orvel").getChildFile ("data.json");
    }

    // As the plug-in writes it on Windows: CR LF line ends.
    void writeSettings (const juce::String& text)
    {
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (text, false, false, "\r\n"));
    }

    Bytes stateOf (HostedPlugin& plugin)
    {
        const auto block = plugin.getPluginState();
        const auto* bytes = static_cast<const uint8_t*> (block.getData());
        return Bytes (bytes, bytes + block.getSize());
    }

    void setState (HostedPlugin& plugin, const Bytes& bytes)
    {
        plugin.setPluginState (bytes.data(), bytes.size());
    }
}

TEST (ProcessorUnderWine, HostMidiPlaysTheRestoredBanksChordStrummedUpwards)
{
    writeSettings (settingsWithHistoryAndPacks());
    HostedPlugin plugin (48000.0, 480);
    ASSERT_TRUE (plugin.isLoaded());

    // Without a bank, host MIDI passes through.
    EXPECT_EQ (describeMidi (plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOn (3, 61, (uint8_t) 33) }))),
               (juce::StringArray { "on 61 v33 ch3 @0" }));

    setState (plugin, { 0, 0, 0, 0, 0, 0, 0, 1 });   // "First": C major on key 60, 20 ms of strum

    const auto play = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        const auto out = describeMidi (plugin.processBlock (midiAt0 (messages)));
        EXPECT_TRUE (plugin.lastAudioWasSilent());
        return out;
    };

    // The note that passed through is ended as the player takes the keys.
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (5, 60, (uint8_t) 1) }),
               (juce::StringArray { "off 61 v100 ch3 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0", "on 60 v90 ch1 @0" }));
    EXPECT_EQ (play ({}), juce::StringArray());
    EXPECT_EQ (play ({}), (juce::StringArray { "on 64 v90 ch1 @0" }));
    EXPECT_EQ (play ({}), juce::StringArray());
    EXPECT_EQ (play ({}), (juce::StringArray { "on 67 v90 ch1 @0" }));
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (5, 60) }),
               (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
}

TEST (ProcessorUnderWine, TheHostStateIsTheEightByteCodeOfTheBank)
{
    writeSettings (settingsWithHistoryAndPacks());
    HostedPlugin plugin (48000.0, 480);
    ASSERT_TRUE (plugin.isLoaded());

    EXPECT_EQ (stateOf (plugin), Bytes (8, 0));

    for (const auto& code : { Bytes { 3, 0, 0, 0, 0, 0, 0, 1 }, Bytes { 5, 0, 0, 0, 0, 2, 0, 2 }, Bytes (8, 0) })
    {
        setState (plugin, code);
        EXPECT_EQ (stateOf (plugin), code);
    }

    // A state of another length selects the newest successful history entry.
    setState (plugin, Bytes (16, 0xee));
    EXPECT_EQ (stateOf (plugin), (Bytes { 3, 0, 0, 0, 0, 0, 0, 1 }));
}

TEST (ProcessorUnderWine, PlayingIsSavedToTheRoamingFolderWithWindowsLineEnds)
{
    writeSettings (settingsWithHistoryAndPacks());

    {
        HostedPlugin plugin (48000.0, 480);
        ASSERT_TRUE (plugin.isLoaded());
        setState (plugin, { 0, 0, 0, 0, 0, 0, 0, 1 });
        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }));
        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOff (1, 60) }));
    }

    juce::MemoryBlock bytes;
    ASSERT_TRUE (settingsFile().loadFileAsData (bytes));
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    ASSERT_FALSE (text.empty());
    EXPECT_NE ((unsigned char) text[0], 0xef) << "a byte-order mark";

    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "a line ends without CR at byte " << i;

    const auto saved = juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    ASSERT_TRUE (saved.isObject());
    EXPECT_EQ (saved.getDynamicObject()->getProperties().size(), 17);
    EXPECT_EQ ((int) saved["chordTriggerCount"], 8);
    EXPECT_EQ ((int) saved["chordTriggerDeltaCount"], 3);
    EXPECT_EQ (saved["chordBankHistory"].size(), 5);
}
