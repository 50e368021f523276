#pragma once

#include <juce_core/juce_core.h>

// The component properties that CustomLookAndFeel reads to choose how it draws a
// component (see CustomLookAndFeel.h); the components set them.
namespace LookProperties
{
    inline const juce::Identifier& active()     { static const juce::Identifier id ("active");      return id; }
    inline const juce::Identifier& buttonKind() { static const juce::Identifier id ("button-kind"); return id; }
    inline const juce::Identifier& iconName()   { static const juce::Identifier id ("icon-name");   return id; }
    inline const juce::Identifier& groupType()  { static const juce::Identifier id ("groupType");   return id; }
}
