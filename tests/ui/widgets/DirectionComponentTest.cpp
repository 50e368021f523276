/*
 * Checks the four-state direction control by painting it into images and by clicking it in a real
 * window. The table of looks holds the expected colours for the four indexes, and shows() compares
 * a 38 x 38 control with one row of it. Most tests therefore set selectedIndex or click, then ask
 * for the matching row. The last test writes a picture of the states side by side.
 */
#include "ui/widgets/DirectionComponent.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour fill (0xff1a1a1a);

    // At 38 x 38 the icon is drawn at its own size with its top left at (6.5, 6.5): the
    // upper arrow's shaft runs at y 5.5 to 7.5 of the icon, the lower one's at 17.5 to
    // 19.5, both over x 9 to 16.
    const juce::Point<int> upperShaft { 19, 13 };
    // Moved by 6.5, the shafts cover y 12 to 14 and 24 to 26, and x 15.5 to 22.5, so both points
    // lie in the middle of their shaft.
    const juce::Point<int> lowerShaft { 19, 25 };

    struct Look
    {
        juce::Colour frame, upper, lower;
    };

    // The row number is the selectedIndex it belongs to, so the order must not change.
    const Look looks[] {
        { grey,   grey,   grey },     // 0 random
        { yellow, yellow, grey },     // 1 up
        { yellow, grey,   yellow },   // 2 down
        { yellow, yellow, yellow },   // 3 alternating
    };

    ::testing::AssertionResult shows (DirectionComponent& control, const Look& look)
    {
        // Red is in none of the expected looks, so a red corner pixel shows that the control left
        // it unpainted.
        const auto image = renderComponent (control, juce::Colours::red);
        return pixelsMatch (image, {
            { "frame top",    { 19, 0 },  look.frame, 40 },
            { "frame left",   { 0, 19 },  look.frame, 40 },
            { "fill",         { 4, 19 },  fill },
            { "upper arrow",  upperShaft, look.upper, 12 },
            { "lower arrow",  lowerShaft, look.lower, 12 },
            { "rounded corner shows what is behind", { 0, 0 }, juce::Colours::red, 120 },
        });
    }
}

TEST (DirectionComponent, StartsRandomWithFourIconsAndNoCallback)
{
    DirectionComponent control;
    control.setSize (38, 38);

    EXPECT_EQ (control.selectedIndex, 0u);
    EXPECT_FALSE (control.onChange);
    ASSERT_EQ (control.icons.size(), 4u);

    for (auto* icon : control.icons)
        EXPECT_NE (icon, nullptr);

    EXPECT_TRUE (shows (control, looks[0]));
}

TEST (DirectionComponent, EveryStoredDirectionShowsItsIcon)
{
    DirectionComponent control;
    control.setSize (38, 38);

    for (size_t index = 0; index < 4; ++index)
    {
        SCOPED_TRACE (index);
        // Writing the field needs no repaint, because shows() paints the whole control anew.
        control.selectedIndex = index;
        EXPECT_TRUE (shows (control, looks[index]));
    }
}

TEST (DirectionComponent, AStoredDirectionOutOfRangeShowsTheRandomState)
{
    // A settings file may hold any number; the player plays such a value in random order.
    for (const size_t stored : { (size_t) 4, (size_t) 7, (size_t) -1 })
    {
        // The cast makes the largest size_t appear as -1 in a failure message.
        SCOPED_TRACE ((juce::int64) stored);
        DirectionComponent control;
        control.setSize (38, 38);
        control.selectedIndex = stored;

        EXPECT_EQ (control.getShownIndex(), 0u);
        EXPECT_TRUE (shows (control, looks[0]));

        // The next click goes on from random, as the control shows it.
        std::vector<int> reported;
        control.onChange = [&reported] (int index) { reported.push_back (index); };
        // The handler is called directly, so this test needs no window or peer.
        control.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &control, &control, juce::Time(), {}, juce::Time(), 1, false));
        // Counting on from the stored number would fail here: (7 + 1) % 4 is 0, and (size_t) -1 +
        // 1 wraps to 0 as well.
        EXPECT_EQ (reported, std::vector<int> { 1 });
        EXPECT_TRUE (shows (control, looks[1]));
    }
}

TEST (DirectionComponent, ALargerControlScalesItsIconInsideTheMargin)
{
    DirectionComponent control;
    control.setSize (76, 76);
    // State 3 has both arrows in yellow, so the ink covers the full extent of the icon.
    control.selectedIndex = 3;
    const auto image = renderComponent (control);

    // The icon area is (6.5, 6.5, 63, 63): 2.52 times the icon's 25 x 25.
    const auto ink = inkBounds (image, { 3, 3, 70, 70 }, fill);
    // The arrows span x 6.36 to 18.64 of the icon. Scaled, that is 16 to 47, which with the margin
    // and 2 pixels of tolerance makes the limits 20 and 56.
    EXPECT_GE (ink.getX(), 6 + (int) (6.36 * 2.52) - 2);
    EXPECT_LE (ink.getRight(), 7 + (int) std::ceil (18.64 * 2.52) + 2);
    // The shafts' middles at 6.5 and 18.5 land on y 6 + 16 = 22 and 6 + 46 = 52.
    EXPECT_TRUE (pixelsMatch (image, { { "upper arrow", { 38, 6 + (int) (6.5 * 2.52) }, yellow, 12 },
                                       { "lower arrow", { 38, 6 + (int) (18.5 * 2.52) }, yellow, 12 } }));
}

TEST (DirectionComponentInWindow, ClicksCycleAndReportEveryStep)
{
    // Declared before the window, so the control is still alive when the window's destructor takes
    // it out.
    DirectionComponent control;
    std::vector<int> reported;
    control.onChange = [&reported] (int index) { reported.push_back (index); };
    TestWindow window (control, 38, 38);

    // Five clicks go once past the end: the fourth wraps from 3 to 0 and the fifth reaches 1
    // again.
    for (int click = 1; click <= 5; ++click)
    {
        SCOPED_TRACE (click);
        window.click ({ 19, 19 });
        EXPECT_EQ (control.selectedIndex, (size_t) (click % 4));
        EXPECT_TRUE (shows (control, looks[click % 4]));
    }

    EXPECT_EQ (reported, (std::vector<int> { 1, 2, 3, 0, 1 }));

    // Any button, and wherever it is let go after a press on the control.
    window.rightClick ({ 19, 19 });
    window.mouseDown ({ 19, 19 });
    window.mouseUp ({ 30, 37 });
    EXPECT_EQ (reported, (std::vector<int> { 1, 2, 3, 0, 1, 2, 3 }));
}

TEST (DirectionComponentInWindow, WithoutACallbackClicksStillCycle)
{
    DirectionComponent control;
    TestWindow window (control, 38, 38);

    // Calling an empty std::function would throw, so these clicks fail the test if the control
    // does not check for one.
    window.click ({ 19, 19 });
    window.click ({ 19, 19 });
    EXPECT_EQ (control.selectedIndex, 2u);
    TestWindow::settle();
    EXPECT_TRUE (shows (control, looks[2]));
}

TEST (DirectionComponentPictures, EveryState)
{
    writePictures ("direction-states", []
    {
        // Five cells of 38 with 10 between them: the last ends at 10 + 4 * 48 + 38 = 240, and 10
        // more make the right margin.
        auto sheet = std::make_unique<PageFrame> (5 * 48 + 10, 58);

        for (size_t i = 0; i < 5; ++i)
        {
            auto& control = sheet->show (std::make_unique<DirectionComponent>(), { 10 + 48 * (int) i, 10, 38, 38 });
            control.selectedIndex = i == 4 ? (size_t) 9 : i;   // the last one out of range
        }

        return sheet;
    });
}
