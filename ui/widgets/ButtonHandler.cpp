/*
 * Forwards each click to the stored callable and ignores it when that is empty.
 */
#include "ButtonHandler.h"

ButtonHandler::ButtonHandler (std::function<void (juce::Button*)> callbackToUse)
    : callback (std::move (callbackToUse))
{
}

void ButtonHandler::buttonClicked (juce::Button* button)
{
    if (callback)
        callback (button);
}
