/*
 * Passes enter and exit events on to two optional callbacks, skipping an unset one.
 */
#include "MouseWatcher.h"

namespace orvel
{

MouseWatcher::~MouseWatcher() = default;

void MouseWatcher::mouseEnter (const juce::MouseEvent&)
{
    if (onEnter)
        onEnter();
}

void MouseWatcher::mouseExit (const juce::MouseEvent&)
{
    if (onExit)
        onExit();
}

} // namespace orvel
