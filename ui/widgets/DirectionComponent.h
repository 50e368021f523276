#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The small square control that chooses the strum direction: one of four icons, the
// next one on every click. Its index is the stored strum direction: 0 random, 1 up,
// 2 down, 3 alternating. It draws itself.
class DirectionComponent : public juce::Component
{
public:
    DirectionComponent();
    ~DirectionComponent() override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Called with the new index after each click; may be empty.
    std::function<void (int)> onChange;

    // The state shown; the owner may set it directly (nothing is called, nothing is
    // repainted). A value the icons do not cover, which a settings file can hold, shows
    // the random state, which is how the player plays it.
    size_t selectedIndex = 0;

    // The index whose icon is drawn: selectedIndex, or 0 when it is out of range.
    size_t getShownIndex() const noexcept;

private:
    std::unique_ptr<juce::Drawable> randomIcon, upIcon, downIcon, alternatingIcon;

public:
    // The four icons in index order; its size is the number of states.
    std::vector<juce::Drawable*> icons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectionComponent)
};
