#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One row of the session history popup: a prompt row (the bank's name, yellow on grey,
// 40 high) or a reply row (the product icon and the service's reply, white on dark
// grey, as high as the reply needs). A press on the text clicks it, wherever it is let
// go.
class HistoryRowComponent : public juce::Component
{
public:
    // width: how wide the row will be laid out; reply rows measure their text for it.
    HistoryRowComponent (const juce::String& text, std::function<void()> onClick, bool isResponse, int width);
    ~HistoryRowComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

    // Measures a reply row again for another row width; prompt rows stay 40 high.
    void measureFor (int width);

    // The width of the text label in a row of that width, and the width its text can
    // take inside the label's border.
    static int labelWidthFor (int rowWidth, bool isResponse);
    int textWidthFor (int rowWidth) const;

    juce::Image icon;
    juce::ImageComponent iconView;
    juce::Label textLabel;
    bool isResponse = false;
    juce::Colour backgroundColour;
    std::function<void()> onClick;
    int rowHeight = 40;

private:
    int measuredWidth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryRowComponent)
};
