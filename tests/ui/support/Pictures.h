#pragma once

#include "Pixels.h"
#include "support/PicturesFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace testing_support
{

// Pictures of the window's pages and popups, for people to look at without a DAW:
// <build>/ui-pictures/<language code>/<name>.png. English always; all ten languages
// when the environment variable VORNORVEL_UI_PICTURES is "all".
//
//     writePictures ("login", []
//     {
//         auto page = std::make_unique<PageFrame> (830, 733);
//         page->show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
//         return page;
//     });
//
// The builder runs once per language, with that language switched on (texts are
// translated when a component is built), and returns the component at its size.

// The languages to draw in: { "en" }, or every code of the language table.
juce::StringArray pictureLanguages();

// Writes the picture of a component in the language now in force.
juce::File writePicture (const juce::String& name, juce::Component& component,
                         juce::Colour background = windowBackground);

// Builds the component in every picture language and writes its picture. Returns the
// files written.
juce::Array<juce::File> writePictures (const juce::String& name,
                                       const std::function<std::unique_ptr<juce::Component>()>& build,
                                       juce::Colour background = windowBackground);

// Switches the UI language (OrvelApp::setLanguage) for a scope, then back to English.
class ScopedLanguage
{
public:
    explicit ScopedLanguage (const juce::String& code);
    ~ScopedLanguage();

    JUCE_DECLARE_NON_COPYABLE (ScopedLanguage)
};

// A plain parent of a given size and colour, as the editor is for its pages: for
// components that place themselves relative to their parent, and for pictures.
class PageFrame : public juce::Component
{
public:
    PageFrame (int width, int height, juce::Colour background = windowBackground);

    // Takes the component, adds it and gives it the bounds.
    template <typename ComponentType>
    ComponentType& show (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        auto& c = *component;
        addAndMakeVisible (c);
        c.setBounds (bounds);
        owned.emplace_back (std::move (component));
        return c;
    }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

private:
    juce::Colour background;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

} // namespace testing_support
