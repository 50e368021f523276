/*
 * Builds settings trees by layering account values over librarySettings(), and keeps a processor
 * and its editor together for window tests. Each signed-in or signed-out variant starts from a
 * freshly built tree, so changing one leaves the others alone.
 */
#include "EditorSettings.h"
#include "LibrarySettings.h"
#include "core/app/OrvelApp.h"

namespace testing_support
{

juce::var signedInWithHistory()
{
    auto settings = librarySettings();
    auto* o = settings.getDynamicObject();
    o->setProperty ("apiToken", "tok-main");
    o->setProperty ("username", "ann");
    o->setProperty ("credits", 12);
    return settings;
}

juce::var signedInWithoutHistory()
{
    auto settings = signedInWithHistory();
    settings.getDynamicObject()->setProperty ("chordBankHistory", juce::Array<juce::var>());
    return settings;
}

juce::var signedOut()
{
    auto settings = signedInWithHistory();
    settings.getDynamicObject()->setProperty ("apiToken", "");
    return settings;
}

juce::var inLanguageInForce (juce::var settings)
{
    auto code = OrvelApp::getInstance().lang;
    // A var holding an object shares it by reference count, so this also changes the tree the
    // caller passed in.
    settings.getDynamicObject()->setProperty ("lang", code.isNotEmpty() ? code : juce::String ("en"));
    return settings;
}

PluginWindow::PluginWindow()
    : processor (std::make_unique<VornorvelAudioProcessor>())
{
    editor.reset (static_cast<VornorvelAudioProcessorEditor*> (processor->createEditor()));
    addAndMakeVisible (*editor);
    setSize (editor->getWidth(), editor->getHeight());
}

PluginWindow::~PluginWindow()
{
    // An editor tells its processor when it is deleted, so the processor must still exist here.
    editor.reset();
    processor.reset();
}

} // namespace testing_support
