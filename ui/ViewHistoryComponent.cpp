/*
 * Keeps a reference to the processor, which must outlive the popup.
 */
#include "ViewHistoryComponent.h"

ViewHistoryComponent::ViewHistoryComponent (VornorvelAudioProcessor& p)
    : processor (p)
{
    juce::ignoreUnused (processor);
}

ViewHistoryComponent::~ViewHistoryComponent() = default;
