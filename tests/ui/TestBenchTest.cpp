// The bench's simulated input reaches components the way real input does.
#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/WebPageLink.h"
#include "ui/widgets/WebPages.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST (TestBenchInWindow, DraggingAKnobUpwardsRaisesItsValue)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (CustomLookAndFeel::getInstance());
    knob.setRange (0.0, 1.0);
    TestWindow window (knob, 65, 65);

    // y grows downwards, so 40 to 10 is 30 pixels up. The second drag goes 50 pixels down, further
    // than the first went up, and must end on a lower value.
    window.drag ({ 32, 40 }, { 32, 10 });
    const auto raised = knob.getValue();
    EXPECT_GT (raised, 0.05);

    window.drag ({ 32, 10 }, { 32, 60 });
    EXPECT_LT (knob.getValue(), raised);
    knob.setLookAndFeel (nullptr);
}

TEST (TestBenchInWindow, MouseOverALinkDeepensItsColour)
{
    WebPageLink link ("Vorn", WebPages::sitePage());
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);
    // The page is larger than the link, which covers x 10 to 90 and y 10 to 40, so (150, 80) is a
    // place in the window away from it.
    juce::Component page;
    page.addAndMakeVisible (link);
    link.setBounds (10, 10, 80, 30);
    TestWindow window (page, 200, 100, juce::Colours::black);

    const auto brightest = [&]
    {
        const auto image = renderComponent (link, juce::Colours::black);
        // Turns distance from white into brightness: a distance of 0 gives 255, one of 60 gives
        // 195. The link is painted anew on each call and so shows its present mouse state.
        return 255 - nearestColourDistance (image, image.getBounds(), juce::Colours::white);
    };

    window.moveMouse ({ 150, 80 });
    EXPECT_FALSE (link.isOver());
    const auto away = brightest();

    window.moveMouse (window.centreOf (link));
    EXPECT_TRUE (link.isOver());
    EXPECT_LT (brightest(), away - 40);

    window.moveMouse ({ 150, 80 });
    EXPECT_FALSE (link.isOver());
}

TEST (TestBenchInWindow, WheelScrollsAViewport)
{
    juce::Viewport viewport;
    juce::Component tall;
    tall.setSize (200, 1000);
    // The false leaves ownership here; the viewport must not delete a component that lives on the
    // stack.
    viewport.setViewedComponent (&tall, false);
    TestWindow window (viewport, 200, 200);

    window.wheel ({ 100, 100 }, -1.0f);
    EXPECT_GT (viewport.getViewPositionY(), 0);
}

TEST (TestBenchInWindow, KeysGoToTheFocusedComponentAndTabMovesOn)
{
    juce::Component page;
    juce::TextEditor first, second;
    page.addAndMakeVisible (first);
    page.addAndMakeVisible (second);
    first.setBounds (10, 10, 180, 30);
    second.setBounds (10, 50, 180, 30);
    TestWindow window (page, 200, 100);

    window.click (first);
    window.typeText ("ab");
    // A JUCE text editor does not take Tab as text by default, so the key moves the focus on.
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    window.typeText ("c");

    EXPECT_EQ (first.getText(), "ab");
    EXPECT_EQ (second.getText(), "c");
}
