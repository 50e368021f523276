/*
 * Renders components to PNG files, one folder per language code. writePictures() loops over the
 * chosen languages, switches each on through a ScopedLanguage, builds a new component and hands it
 * to writePicture(), which takes the folder from the application's current language.
 */
#include "Pictures.h"
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"

namespace testing_support
{

juce::StringArray pictureLanguages()
{
    if (juce::SystemStats::getEnvironmentVariable ("VORNORVEL_UI_PICTURES", {}) != "all")
        return { "en" };

    juce::StringArray codes;

    for (const auto& language : languages)
        codes.add (language.code);

    return codes;
}

juce::File writePicture (const juce::String& name, juce::Component& component, juce::Colour background)
{
    auto code = OrvelApp::getInstance().lang;

    if (code.isEmpty())
        code = "en";

    const auto file = picturesFolder (code).getChildFile (name + ".png");

    // A failed write marks the test as failed but does not stop it, and the file is returned
    // either way.
    if (! writePng (renderComponent (component, background), file))
        ADD_FAILURE() << "could not write " << file.getFullPathName();

    return file;
}

juce::Array<juce::File> writePictures (const juce::String& name,
                                       const std::function<std::unique_ptr<juce::Component>()>& build,
                                       juce::Colour background)
{
    juce::Array<juce::File> written;

    for (const auto& code : pictureLanguages())
    {
        // Must come before build(), and being declared first it also outlives the component, which
        // is destroyed before the language goes back.
        const ScopedLanguage language (code);
        const auto component = build();
        written.add (writePicture (name, *component, background));
    }

    return written;
}

ScopedLanguage::ScopedLanguage (const juce::String& code)
{
    OrvelApp::getInstance().setLanguage (code);
}

ScopedLanguage::~ScopedLanguage()
{
    // Goes to English, not to the language that was on before, so an inner scope ends the outer
    // one's language too.
    OrvelApp::getInstance().setLanguage ("en");
}

PageFrame::PageFrame (int width, int height, juce::Colour backgroundColour)
    : background (backgroundColour)
{
    setSize (width, height);
}

} // namespace testing_support
