/*
 * Keeps only a reference to the processor, which must therefore outlive the popup.
 */
#include "ChordLibrary.h"

namespace orvel
{

ChordLibrary::ChordLibrary (VornorvelAudioProcessor& p)
    : processor (p)
{
    juce::ignoreUnused (processor);
}

ChordLibrary::~ChordLibrary() = default;

} // namespace orvel
