/*
 * Loads a VST3 bundle through JUCE's hosting classes and drives it as a host would. The
 * constructor creates and prepares the first plug-in found; each processing call then refills the
 * audio buffer and passes the MIDI through. If loading fails, a test failure is added and the
 * instance stays null, while processing, restarting and the state calls need it to exist. The free
 * functions build MIDI input and turn output into text that tests can compare.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <dlfcn.h>
#endif

namespace testing_support
{

juce::String HostedPlugin::getBundlePath()
{
   #ifdef VORNORVEL_VST3_BUNDLE
    return VORNORVEL_VST3_BUNDLE;
   #else
    return {};
   #endif
}

juce::PluginDescription HostedPlugin::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, getBundlePath());

    if (types.isEmpty())
        return {};

    // Returned as a copy, because the array deletes its descriptions when it goes out of scope.
    return *types[0];
}

HostedPlugin::HostedPlugin (double sampleRate, int blockSize)
    : HostedPlugin (getBundlePath(), sampleRate, blockSize)
{
}

HostedPlugin::HostedPlugin (const juce::String& bundlePath, double sampleRate, int blockSize)
    : bundle (bundlePath), rate (sampleRate), block (blockSize)
{
    // The path in the system's own form (on Windows, with backslashes).
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (bundlePath).getFullPathName());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundlePath;
        return;
    }

    juce::String error;
    instance = format.createInstanceFromDescription (*types[0], rate, block, error);

    if (instance == nullptr)
    {
        ADD_FAILURE() << "could not create the plug-in: " << error;
        return;
    }

    // Buses are enabled before prepareToPlay, so that the plug-in prepares for the layout it will
    // process.
    instance->enableAllBuses();
    instance->prepareToPlay (rate, block);
}

HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->releaseResources();

    instance.reset();
}

juce::MidiBuffer HostedPlugin::processBlock (const juce::MidiBuffer& input)
{
    return processBlock (input, block);
}

juce::MidiBuffer HostedPlugin::processBlock (const juce::MidiBuffer& input, int numSamples)
{
    // A different size is prepared for afresh and then kept: after 512, a call with 64 prepares
    // again, and later calls without a size also use 64.
    if (numSamples != block)
    {
        block = numSamples;
        instance->releaseResources();
        instance->prepareToPlay (rate, block);
    }

    fillAudio (numSamples);
    // The plug-in writes its output into the buffer it is given, so it gets a copy and the
    // caller's input stays as it was.
    juce::MidiBuffer midi (input);

    if (bypassed)
        instance->processBlockBypassed (audio, midi);
    else
        instance->processBlock (audio, midi);

    return midi;
}

// The caller's buffer holds the input on entry and the output on return, at the current block
// size.
void HostedPlugin::processInPlace (juce::MidiBuffer& midi)
{
    fillAudio (block);

    if (bypassed)
        instance->processBlockBypassed (audio, midi);
    else
        instance->processBlock (audio, midi);
}

void HostedPlugin::fillAudio (int numSamples)
{
    // At least one channel is kept even for a plug-in without audio outputs, so lastAudioWasSilent
    // has samples to look at. setSize may leave old contents behind, but the loop below overwrites
    // every sample.
    const int channels = juce::jmax (1, instance->getTotalNumOutputChannels());
    audio.setSize (channels, numSamples, false, false, true);

    // Fill with noise so that a plug-in that leaves the buffer alone is caught.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (c, i, 0.25f);
}

void HostedPlugin::restart (double newSampleRate, int newBlockSize)
{
    rate = newSampleRate;
    block = newBlockSize;
    instance->releaseResources();
    instance->prepareToPlay (rate, block);
}

const void* HostedPlugin::getModuleAddress() const
{
   #if ! JUCE_WINDOWS
    for (const auto& library : juce::File (bundle).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so"))
    {
        // Already loaded by the host: this only looks it up.
        if (auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
        {
            // This is the entry point a VST3 module exports, so its address lies inside the loaded
            // library.
            auto* address = dlsym (handle, "GetPluginFactory");
            // Gives back only the reference taken by the dlopen above; the host's own keeps the
            // library loaded and the address valid.
            dlclose (handle);

            if (address != nullptr)
                return address;
        }
    }

   #endif

    ADD_FAILURE() << "the plug-in's library is not loaded from " << bundle;
    return nullptr;
}

// Undoes two wrappings to reach the plug-in's own bytes: the host's XML with its IComponent text,
// then the trailer JUCE appends to the component state. State without a recognised trailer comes
// back whole.
juce::MemoryBlock HostedPlugin::getPluginState()
{
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
    {
        ADD_FAILURE() << "the host state holds no component state";
        return {};
    }

    juce::MemoryBlock component;
    // This is JUCE's own encoding with the size in front, not standard base64, and it pairs with
    // toBase64Encoding in setPluginState.
    component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());

    // JUCE's trailer: int64 0, private data, int64 size of the private data, identifier.
    static const juce::String identifier ("JUCEPrivateData");
    const auto idSize = (size_t) identifier.length();
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto size = component.getSize();

    if (size < idSize + 16 || juce::String (bytes + size - idSize, idSize) != identifier)
        return component;

    uint64_t privateSize = 0;
    // Copied bytewise because this position need not be aligned for a 64-bit read.
    std::memcpy (&privateSize, bytes + size - idSize - 8, 8);
    // The identifier has 15 characters, so 20 bytes of private data make a trailer of 15 + 16 + 20
    // = 51, and a 151-byte component yields its first 100 bytes.
    const auto trailer = idSize + 16 + (size_t) privateSize;

    // Without this test, a size larger than the component would make the subtraction below wrap
    // around.
    if (trailer > size)
        return component;

    return juce::MemoryBlock (bytes, size - trailer);
}

// Wraps the bytes the way getPluginState unwraps them, but adds no JUCE trailer.
void HostedPlugin::setPluginState (const void* data, size_t size)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (data, size).toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
}

bool HostedPlugin::lastAudioWasSilent() const
{
    // Compares with exactly zero, so the faintest sample counts as sound. Before the first block
    // there are no channels and the result is true.
    for (int c = 0; c < audio.getNumChannels(); ++c)
        if (audio.getMagnitude (c, 0, audio.getNumSamples()) != 0.0f)
            return false;

    return true;
}

juce::MidiBuffer midiAt0 (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer buffer;

    // Events at the same position keep the order they were added in, so the list's order is the
    // order the plug-in sees.
    for (const auto& m : messages)
        buffer.addEvent (m, 0);

    return buffer;
}

juce::StringArray describeMidi (const juce::MidiBuffer& buffer)
{
    juce::StringArray out;

    for (const auto metadata : buffer)
    {
        const auto m = metadata.getMessage();
        juce::String text;

        // The two flags keep a note-on with velocity 0 apart from a real note-off: it reads "on 60
        // v0", not "off 60 v0".
        if (m.isNoteOn (true))
            text << "on " << m.getNoteNumber() << " v" << (int) m.getVelocity();
        else if (m.isNoteOff (false))
            text << "off " << m.getNoteNumber() << " v" << (int) m.getVelocity();
        else if (m.isController())
            text << "cc " << m.getControllerNumber() << " " << m.getControllerValue();
        else
            text << m.getDescription();

        // Note 60 at velocity 100 on channel 1, sample 32, becomes "on 60 v100 ch1 @32". Messages
        // without a channel, such as sysex, show ch0.
        text << " ch" << m.getChannel() << " @" << metadata.samplePosition;
        out.add (text);
    }

    return out;
}

} // namespace testing_support
