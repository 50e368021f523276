#pragma once

#include "PopupComponent.h"

class VornorvelAudioProcessor;

namespace orvel
{

// The chord library popup: history and chord packs.
class ChordLibrary : public PopupComponent
{
public:
    explicit ChordLibrary (VornorvelAudioProcessor& processor);
    ~ChordLibrary() override;

private:
    VornorvelAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordLibrary)
};

} // namespace orvel
