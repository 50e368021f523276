#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvel
{

// Reports the mouse entering and leaving the components it listens to; every other
// mouse event is ignored.
class MouseWatcher : public juce::MouseListener
{
public:
    MouseWatcher() = default;
    ~MouseWatcher() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    std::function<void()> onEnter;
    std::function<void()> onExit;

private:
    JUCE_DECLARE_NON_COPYABLE (MouseWatcher)
};

} // namespace orvel
