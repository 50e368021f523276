#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A button listener that hands every click to a callable, for owners that route several
// buttons through one function. The owner keeps it alive as long as it is registered.
class ButtonHandler : public juce::Button::Listener
{
public:
    explicit ButtonHandler (std::function<void (juce::Button*)> callback);

    void buttonClicked (juce::Button* button) override;

    std::function<void (juce::Button*)> callback;
};
