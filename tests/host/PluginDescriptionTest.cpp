#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

using testing_support::HostedPlugin;

TEST (PluginDescription, HostSeesTheInstrumentAsPublished)
{
    const auto d = HostedPlugin::describe();

    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "VornOrvel");
    EXPECT_EQ (d.manufacturerName, "Vorn");
    EXPECT_EQ (d.version, "1.4.2");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (PluginDescription, BusesMidiAndProgramsOfALoadedInstance)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded());
    auto& p = plugin.get();

    EXPECT_EQ (p.getName(), "VornOrvel");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);

    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // The plug-in has one program with an empty name. JUCE's VST3 wrapper publishes a
    // program list only for more than one program, so a host sees none.
    EXPECT_LE (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "");
}

TEST (PluginDescription, AcceptsMonoOrStereoOutputOnly)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded());
    auto& p = plugin.get();

    p.releaseResources();

    auto layout = p.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (p.setBusesLayout (layout));
    EXPECT_EQ (p.getTotalNumOutputChannels(), 1);

    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.setBusesLayout (layout));

    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (p.setBusesLayout (layout));
}

TEST (PluginDescription, HasNoParametersOfItsOwn)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded());

    // JUCE's VST3 wrapper adds a bypass parameter and hidden parameters through which
    // the host delivers MIDI controllers; neither belongs to the plug-in.
    int own = 0;

    for (auto* param : plugin->getParameters())
    {
        const auto name = param->getName (100);
        const bool isBypass = param == plugin->getBypassParameter() || name == "Bypass";
        const bool isMidiController = name.startsWith ("MIDI CC ") || name.startsWith ("MIDI ");

        if (! isBypass && ! isMidiController)
        {
            ADD_FAILURE() << "unexpected parameter: " << name;
            ++own;
        }
    }

    EXPECT_EQ (own, 0);
}
