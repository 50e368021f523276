/*
 * Renders single widgets with the shared custom look-and-feel into images and compares sampled
 * pixels with expected colours. A test builds a component, sets the ID, property, colour or state
 * that the look reads, renders it over a known background and checks points, ink areas or colour
 * distances. State has to be set before rendering, because the image is a snapshot. The focus and
 * popup menu tests also open a TestWindow. The look-and-feel is one object for the whole process,
 * and the typeface tests also touch the framework's default look-and-feel, which they must hand
 * back.
 */
#include "ui/look/CustomLookAndFeel.h"
#include "ui/text/EmbeddedTypeface.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
    // Opaque and unlike the widget colours below, so a sample that still shows it proves the look
    // painted nothing there.
    const juce::Colour backdrop (0xff2a4d7a);

    // Expected values are written out here instead of being read from the look-and-feel, so a
    // changed palette entry fails the tests rather than changing both sides of a comparison.
    const juce::Colour accent (0xfff9cc04);
    const juce::Colour panel (0xff3f3f3f);
    const juce::Colour slate (0xff1a1a1a);
    const juce::Colour editorOutline (0xff555555);

    // The component ID is what selects the painting style in the tests below; an empty ID is a
    // case of its own. The caller owns the editor, while the look-and-feel is merely referenced by
    // it.
    std::unique_ptr<juce::TextEditor> makeEditor (const juce::String& id, int w, int h)
    {
        auto editor = std::make_unique<juce::TextEditor>();
        editor->setComponentID (id);
        editor->setLookAndFeel (CustomLookAndFeel::getInstance());
        editor->setFont (juce::Font (19.0f));
        editor->setSize (w, h);
        return editor;
    }

    // Where the prompt editor's hint sits: from (10, 10), in half-transparent white.
    juce::Rectangle<int> hintArea (int w) { return { 8, 8, w - 16, 26 }; }

    // With a range of 0 to 1 the value equals the share of the arc that is filled, so 0.5 puts the
    // pointer halfway. The range is set before the value, because a slider limits a value to the
    // range in force at that moment.
    std::unique_ptr<juce::Slider> makeKnob (int size, double value)
    {
        auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob->setLookAndFeel (CustomLookAndFeel::getInstance());
        knob->setRange (0.0, 1.0);
        knob->setValue (value, juce::dontSendNotification);
        knob->setSize (size, size);
        return knob;
    }

    // The point at a distance from the centre of a square knob, at an angle measured
    // clockwise from straight up.
    juce::Point<int> onKnob (int size, float radius, float angle)
    {
        // Screen y grows downwards, hence the minus before the cosine. For size 101, radius 30 and
        // angle 2 pi the centre is 50.5, the point is (50.5, 20.5), and toInt() cuts it to pixel
        // (50, 20).
        const auto c = (float) size * 0.5f;
        return juce::Point<float> (c + radius * std::sin (angle), c - radius * std::cos (angle)).toInt();
    }
}

//==============================================================================
TEST (TypefaceOfTheWindow, FontsMadeFromAHeightUseTheEmbeddedTypeface)
{
    // Called for its side effect: a font made from a height alone names no typeface, so it is
    // resolved through the default look-and-feel, which this call has to have prepared.
    CustomLookAndFeel::getInstance();

    EXPECT_EQ (juce::Font (19.0f).getTypefacePtr(), getEmbeddedTypeface());

    // Also for a component that never sets the look-and-feel itself.
    juce::Label label ({}, "Hello");
    label.setFont (juce::Font (19.0f));
    EXPECT_EQ (label.getFont().getTypefacePtr(), getEmbeddedTypeface());
}

TEST (TypefaceOfTheWindow, IsInstalledAgainOnANewDefaultLookAndFeel)
{
    // The framework makes a new default look-and-feel when it starts again in the same
    // process (a host that closed every plug-in instance and opens a new one).
    CustomLookAndFeel::getInstance();
    // A plain look-and-feel without the embedded typeface stands in as the default, so the check
    // below passes only if getInstance() does its installation again and not just on its first
    // call.
    juce::LookAndFeel_V4 fresh;
    juce::LookAndFeel::setDefaultLookAndFeel (&fresh);

    CustomLookAndFeel::getInstance();
    EXPECT_EQ (juce::Font (19.0f).getTypefacePtr(), getEmbeddedTypeface());

    // The default must stop referring to the local object before it goes out of scope; with null
    // the framework falls back to its own default look-and-feel.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (LookAndFeelInstance, IsOneObjectWithThePaletteAndColourTable)
{
    // Both calls must give the same pointer, since components across the process share this object
    // and its colours.
    auto* lf = CustomLookAndFeel::getInstance();
    EXPECT_EQ (lf, CustomLookAndFeel::getInstance());

    EXPECT_EQ (lf->backgroundColour, slate);
    EXPECT_EQ (lf->panelColour, panel);
    EXPECT_EQ (lf->greyColour, grey);
    EXPECT_EQ (lf->accentColour, accent);
    EXPECT_EQ (lf->blueColour, juce::Colour (0xffa9c1ff));

    // Colours looked up by ID on the look-and-feel itself. The highlight is 0x800000ff, blue with
    // an alpha of 0x80, so selected text stays visible through it.
    const std::pair<int, juce::Colour> table[] {
        { juce::Slider::rotarySliderFillColourId,    accent },
        { juce::TextEditor::backgroundColourId,      black },
        { juce::TextEditor::textColourId,            white },
        { juce::TextEditor::highlightColourId,       juce::Colour (0x800000ff) },
        { juce::TextEditor::outlineColourId,         editorOutline },
        { juce::TextEditor::focusedOutlineColourId,  editorOutline },
        { juce::TextButton::buttonColourId,          accent },
        { juce::TextButton::textColourOnId,          black },
    };

    // The ID is printed in hexadecimal on failure because the loop would otherwise not tell which
    // row was wrong.
    for (const auto& [id, colour] : table)
        EXPECT_EQ (lf->findColour (id), colour) << "colour id 0x" << juce::String::toHexString (id);
}

//==============================================================================
TEST (TextEditorLook, LoginEditorsAreGreyPanelsWithAGreyOutline)
{
    // Both IDs must give the same picture, so they share one set of samples.
    for (auto id : { "emailEditor", "passwordEditor" })
    {
        SCOPED_TRACE (id);
        const int w = 200, h = 35;
        auto editor = makeEditor (id, w, h);
        const auto image = renderComponent (*editor, backdrop);

        // For 200 by 35 pixels the samples are (100, 17) for the fill, (100, 0) and (0, 17) for
        // the outline, and (0, 0), where the backdrop shows because the corner is rounded.
        EXPECT_TRUE (pixelsMatch (image, { { "fill",               { w / 2, h / 2 }, panel },
                                           { "outline, top",       { w / 2, 0 },     juce::Colour (0xff808080) },
                                           { "outline, left",      { 0, h / 2 },     juce::Colour (0xff808080) },
                                           { "outside the corner", { 0, 0 },         backdrop } }));
    }
}

// No fill, outline or hint may appear for an empty ID: the whole image has to stay within a
// tolerance of 2 of the backdrop.
TEST (TextEditorLook, EditorsWithoutAnIdAreTransparent)
{
    const int w = 200, h = 35;
    auto editor = makeEditor ({}, w, h);
    const auto image = renderComponent (*editor, backdrop);

    EXPECT_FALSE (hasInk (image, image.getBounds(), backdrop, 2));
}

TEST (TextEditorLook, EmptyPromptShowsTheHintInHalfWhite)
{
    const int w = 400, h = 120;
    auto editor = makeEditor ("userPrompt", w, h);
    const auto image = renderComponent (*editor, backdrop);

    // The fill is sampled at y = 100, well below the hint, which has to end by y = 34.
    EXPECT_TRUE (pixelsMatch (image, { { "fill",               { w / 2, h - 20 }, black },
                                       { "outline",            { w / 2, 0 },      editorOutline },
                                       { "outside the corner", { 0, 0 },          backdrop } }));

    // The search area starts two pixels inside each edge, so the outline does not count as ink and
    // the bounds found are those of the hint alone.
    const auto hint = inkBounds (image, { 2, 2, w - 4, h - 4 }, black, 30);
    ASSERT_FALSE (hint.isEmpty());
    EXPECT_NEAR (hint.getX(), 11, 2);
    EXPECT_NEAR (hint.getY(), 14, 4);
    EXPECT_LE (hint.getBottom(), 34);
    // The expected width is measured with the same 19-pixel font rather than written as a number,
    // so it follows the typeface; 4 pixels of slack cover side bearings and antialiasing.
    EXPECT_NEAR (hint.getWidth(), juce::Font (19.0f).getStringWidth ("Type something"), 4);
    // Two checks pin down the half transparency: some pixel comes within 10 of the midpoint
    // between black and white, and none comes within 60 of full white.
    EXPECT_LE (nearestColourDistance (image, hint, black.interpolatedWith (white, 0.5f)), 10);
    EXPECT_GT (nearestColourDistance (image, hint, white), 60);
}

TEST (TextEditorLook, PromptWithTextOrDisabledShowsNoHint)
{
    const int w = 400, h = 120;

    auto withText = makeEditor ("userPrompt", w, h);
    // The text is set without focus, so it is the content alone that must suppress the hint. The
    // search starts at x = 40, to the right of the single letter, which would count as ink itself.
    withText->setText ("x");
    auto image = renderComponent (*withText, backdrop);
    EXPECT_FALSE (hasInk (image, { 40, 8, 300, 30 }, black, 30)) << "hint beside the text";

    auto disabled = makeEditor ("userPrompt", w, h);
    // Here the editor is empty, so the hint would show if the disabled state did not suppress it;
    // the whole hint area can be searched, as there is no text in it.
    disabled->setEnabled (false);
    image = renderComponent (*disabled, backdrop);
    EXPECT_FALSE (hasInk (image, hintArea (w), black, 30));
    // The outline is drawn at half strength over the black fill: 0x55 per channel becomes about
    // 0x2a.
    EXPECT_TRUE (pixelsMatch (image, { { "half outline", { w / 2, 0 }, black.interpolatedWith (editorOutline, 0.5f) } }));
}

TEST (TextEditorLook, PromptTakesItsOwnBackgroundColour)
{
    auto editor = makeEditor ("userPrompt", 300, 100);
    // A colour set on the component takes precedence over the look-and-feel's table, so the look
    // must ask the editor for its background and not use its own black. The sample at y = 80 is
    // clear of the hint.
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff204020));
    const auto image = renderComponent (*editor, backdrop);

    EXPECT_TRUE (pixelsMatch (image, { { "own fill", { 150, 80 }, juce::Colour (0xff204020) } }));
}

TEST (TextEditorLookInWindow, FocusHidesTheHintAndLeavingAnEmptyPromptBringsItBack)
{
    const int w = 400, h = 120;
    // Declared before its children, so they are destroyed first and take themselves off the page.
    juce::Component page;
    auto editor = makeEditor ("userPrompt", w, h);
    // Gives the focus somewhere to go, since clicking it is how the test leaves the editor.
    juce::TextButton elsewhere ("elsewhere");
    elsewhere.setBounds (10, 200, 100, 30);
    page.addAndMakeVisible (*editor);
    page.addAndMakeVisible (elsewhere);
    editor->setBounds (10, 10, w, h);

    TestWindow window (page, 500, 300);
    // Renders afresh on every call, so it reports the state of that moment. The area starts at x =
    // 14, a little right of where text begins, which keeps a caret at the start from being taken
    // for the hint.
    const auto hintIn = [&] { return hasInk (renderComponent (*editor, backdrop), { 14, 8, 200, 30 }, black, 30); };

    ASSERT_TRUE (hintIn());

    window.click (*editor);
    ASSERT_TRUE (editor->hasKeyboardFocus (true));
    EXPECT_FALSE (hintIn());

    // After the editor has lost focus the text is expected near the left edge, in x 10 to 70, and
    // nothing from x = 80 on, where the longer hint would reach.
    window.typeText ("folk");
    window.click (elsewhere);
    EXPECT_EQ (editor->getText(), "folk");
    EXPECT_TRUE (hasInk (renderComponent (*editor, backdrop), { 10, 5, 60, 30 }, black, 30)) << "typed text";
    EXPECT_FALSE (hasInk (renderComponent (*editor, backdrop), { 80, 8, 200, 30 }, black, 30)) << "hint after the text";

    window.click (*editor);
    // One backspace for each letter of "folk". This needs the caret to stand behind the text after
    // the click, which the check for an empty editor confirms.
    for (int i = 0; i < 4; ++i)
        window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (editor->isEmpty());
    // Empty but still focused: emptiness alone must not bring the hint back; the focus has to
    // leave as well.
    EXPECT_FALSE (hintIn());

    window.click (elsewhere);
    EXPECT_TRUE (hintIn());
}

//==============================================================================
TEST (GroupLook, OutlineAndFillFollowTheGroupType)
{
    struct Case
    {
        juce::String groupType;
        // Empty means that no colour is set on the group and the look's own outline colour is
        // expected.
        std::optional<juce::Colour> ownOutline;
        juce::Colour outline;
        juce::Colour inside;
    };

    // Only "filledGroup" gets a fill; the empty type behaves like the transparent one. The last
    // row shows that an outline colour of the group's own leaves the fill as it was.
    const Case cases[] {
        { "filledGroup",      {},                        darkGrey,                  slate },
        { "transparentGroup", {},                        darkGrey,                  backdrop },
        { "",                 {},                        darkGrey,                  backdrop },
        { "filledGroup",      juce::Colour (0xffff0000), juce::Colour (0xffff0000), slate },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (("groupType \"" + c.groupType + "\"").toStdString());
        const int w = 200, h = 100;

        juce::GroupComponent group ({}, "A title that is never drawn");
        group.setLookAndFeel (CustomLookAndFeel::getInstance());
        // The look finds the type in the component's property set, so it has to be there before
        // the group is rendered.
        group.getProperties().set ("groupType", c.groupType);

        if (c.ownOutline)
            group.setColour (juce::GroupComponent::outlineColourId, *c.ownOutline);

        group.setSize (w, h);
        const auto image = renderComponent (group, backdrop);

        // The outline runs along row 0, so (20, 3) is already inside. A look that lowered the top
        // edge to make room for a title would fail at these two samples.
        EXPECT_TRUE (pixelsMatch (image, { { "outline, top",       { w / 2, 0 },     c.outline },
                                           { "outline, left",      { 0, h / 2 },     c.outline },
                                           { "inside",             { w / 2, h / 2 }, c.inside },
                                           { "inside, near the top", { 20, 3 },      c.inside },
                                           { "outside the corner", { 0, 0 },         backdrop } }));
    }
}

TEST (GroupLook, GroupTitleIsNeverDrawn)
{
    // No groupType property is set at all, and the inside is expected to stay backdrop, so any
    // title pixel would stand out.
    juce::GroupComponent group ({}, "Velocity");
    group.setLookAndFeel (CustomLookAndFeel::getInstance());
    group.setSize (200, 100);
    const auto image = renderComponent (group, backdrop);

    // Clear of the outline and its rounded corners.
    EXPECT_FALSE (hasInk (image, { 11, 2, 178, 96 }, backdrop, 10));
}

//==============================================================================
TEST (KnobLook, RingArcAndPointerAtMinimumMiddleAndMaximum)
{
    // A 101-pixel knob: r = 46 around (50.5, 50.5); the disc spans radius 40, the arc
    // band radii 41.4 to 46, the pointer radii 22.9 to 36.
    const int size = 101;
    // Angles run clockwise from straight up. The arc goes from 1.2 pi (216 degrees) to 2.8 pi (144
    // degrees of the next turn), a sweep of 1.6 pi with the top, 2 pi, exactly in its middle.
    const auto pi = juce::MathConstants<float>::pi;
    const auto start = 1.2f * pi, end = 2.8f * pi;

    struct Case
    {
        double value;
        juce::Colour atStartOfArc, atTopOfArc, atEndOfArc;
        float pointerAngle;
    };

    // The pointer angle is start + value * 1.6 pi, so 0.5 gives 1.2 pi + 0.8 pi = 2 pi. At that
    // value the filled part ends at the top, which is why the top sample lies 0.1 radians before
    // it.
    const Case cases[] {
        { 0.0,  darkGrey, darkGrey, darkGrey, start },
        { 0.5,  accent,   accent,   darkGrey, 2.0f * pi },
        { 1.0,  accent,   accent,   accent,   end },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("value " + std::to_string (c.value));
        auto knob = makeKnob (size, c.value);
        knob->setRotaryParameters (start, end, true);
        const auto image = renderComponent (*knob, backdrop);

        // Radius 43.7 is the middle of the arc band (41.4 to 46). The disc is sampled at radius 15
        // on the side away from the pointer. The point (50, 96) lies at the band's outer edge but
        // straight down, in the gap the arc leaves open.
        EXPECT_TRUE (pixelsMatch (image, {
            { "ring, left",         { 10, 50 },                              grey, 10 },
            { "ring, right",        { 90, 50 },                              grey, 10 },
            { "disc",               onKnob (size, 15.0f, c.pointerAngle + pi), darkGrey },
            { "arc after start",    onKnob (size, 43.7f, start + 0.15f),      c.atStartOfArc, 12 },
            { "arc, shortly before the top", onKnob (size, 43.7f, 2.0f * pi - 0.1f), c.atTopOfArc, 12 },
            { "arc before end",     onKnob (size, 43.7f, end - 0.15f),        c.atEndOfArc, 12 },
            { "outside the arc",    onKnob (size, 49.0f, start + 0.5f),       backdrop },
            { "gap below",          { 50, 96 },                               backdrop } }));

        // The pointer, a thin yellow bar towards the value.
        const auto p = onKnob (size, 30.0f, c.pointerAngle);
        // The bar is thin and onKnob() cuts to whole pixels, so the nearest match in a 3 by 3
        // square is taken instead of one exact pixel.
        EXPECT_LE (nearestColourDistance (image, { p.x - 1, p.y - 1, 3, 3 }, accent), 10);
        const auto opposite = onKnob (size, 30.0f, c.pointerAngle + pi);
        EXPECT_GT (nearestColourDistance (image, { opposite.x - 1, opposite.y - 1, 3, 3 }, accent), 100);
    }
}

TEST (KnobLook, DisabledKnobDimsOnlyTheArcs)
{
    const int size = 101;
    const auto pi = juce::MathConstants<float>::pi;
    // At the maximum the whole arc is filled, so the sample at the top is sure to lie in the
    // coloured part.
    auto knob = makeKnob (size, 1.0);
    knob->setRotaryParameters (1.2f * pi, 2.8f * pi, true);
    knob->setEnabled (false);
    const auto image = renderComponent (*knob, backdrop);

    // Alpha 0x80 of 0xff is about 0.502, so the arc appears midway between backdrop and accent,
    // while the ring keeps its full grey.
    EXPECT_TRUE (pixelsMatch (image, {
        { "half-transparent arc", onKnob (size, 43.7f, 2.0f * pi), backdrop.interpolatedWith (accent, 0x80 / 255.0f), 12 },
        { "ring as enabled",      { 10, 50 }, grey, 10 } }));

    // The pointer, at the end angle for value 1, must still reach the undimmed accent colour.
    const auto p = onKnob (size, 30.0f, 2.8f * pi);
    EXPECT_LE (nearestColourDistance (image, { p.x - 1, p.y - 1, 3, 3 }, accent), 10);
}

TEST (KnobLook, TwentyPixelKnobHasNoDiscButArcsAndPointer)
{
    const auto pi = juce::MathConstants<float>::pi;
    // On the 101-pixel knob the disc radius is 6 less than r (46 to 40); with r = 6 the same
    // margin leaves 0.
    auto knob = makeKnob (20, 1.0);
    knob->setRotaryParameters (1.2f * pi, 2.8f * pi, true);
    const auto image = renderComponent (*knob, backdrop);

    // r = 6: the disc has no size, so no grey disc shows at the centre; the arcs remain.
    EXPECT_GT (colourDistance (image.getPixelAt (10, 10), darkGrey), 40);
    // The 6 by 6 square covers pixels 7 to 12, around the centre at 10, where a remaining disc
    // would show.
    EXPECT_EQ (countPixels (image, { 7, 7, 6, 6 }, darkGrey, 12), 0);
    EXPECT_TRUE (hasInk (image, { 0, 0, 20, 8 }, backdrop, 30));
}

//==============================================================================
TEST (PopupMenuLookInWindow, MenuIsAGreyPanelWithAWhiteBorderIn20PixelItems)
{
    juce::Component page;
    TestWindow window (page, 400, 300);

    juce::PopupMenu menu;
    menu.setLookAndFeel (CustomLookAndFeel::getInstance());
    menu.addItem (1, "Deutsch");
    menu.addItem (2, "English");
    // Returns at once and leaves the menu open, so the test can go on to find and render its
    // window.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 50, 50, 10, 10 }));

    auto* menuWindow = findPopupMenuWindow();
    // Stops the test here if no menu opened, since the pointer is dereferenced next.
    ASSERT_NE (menuWindow, nullptr);

    const auto image = renderComponent (*menuWindow, black);
    const auto w = image.getWidth(), h = image.getHeight();

    // The panel is sampled 6 pixels from the right edge, where the short item texts do not reach.
    EXPECT_TRUE (pixelsMatch (image, { { "panel",          { w - 6, h / 2 }, panel },
                                       { "panel, top",     { w / 2, 1 },     panel } }));

    // The border is one whole pixel of white on every edge, corners included, with the
    // grey panel right inside it.
    EXPECT_TRUE (pixelsMatch (image, { { "left edge",        { 0, h / 2 },         white, 0 },
                                       { "right edge",       { w - 1, h / 2 },     white, 0 },
                                       { "top edge",         { w / 2, 0 },         white, 0 },
                                       { "bottom edge",      { w / 2, h - 1 },     white, 0 },
                                       { "top-left corner",  { 0, 0 },             white, 0 },
                                       { "bottom-right",     { w - 1, h - 1 },     white, 0 },
                                       { "inside left",      { 1, h / 2 },         panel, 0 },
                                       { "inside right",     { w - 2, h / 2 },     panel, 0 },
                                       { "inside top",       { w / 2 + 3, 1 },     panel, 0 },
                                       { "inside bottom",    { w / 2 + 3, h - 2 }, panel, 0 } }));

    EXPECT_EQ (CustomLookAndFeel::getInstance()->getPopupMenuFont().getHeight(), 20.0f);

    // The menu has a window of its own outside the page, so it has to be closed explicitly;
    // settle() then lets the dismissal finish before the page and the test window go.
    juce::PopupMenu::dismissAllActiveMenus();
    TestWindow::settle();
}

//==============================================================================
TEST (ScrollbarLook, ThumbIsAGreyRoundedBarWithoutTrackWhateverTheMouse)
{
    const int w = 12, h = 200;
    juce::ScrollBar bar (true);
    bar.setLookAndFeel (CustomLookAndFeel::getInstance());
    bar.setSize (w, h);
    bar.setRangeLimits (0.0, 100.0);
    bar.setCurrentRange (0.0, 25.0);

    // The flag is passed for both mouse over and mouse down, so the second turn covers hovering
    // and pressing together with the same expected colours.
    for (bool mouseOver : { false, true })
    {
        SCOPED_TRACE (mouseOver ? "mouse over" : "mouse away");

        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (backdrop);
        // The thumb starts at 20 and is 60 long, so it covers y 20 to 80: the sample at 50 is
        // inside, those at 5 and 150 are outside.
        CustomLookAndFeel::getInstance()->drawScrollbar (g, bar, 0, 0, w, h, true, 20, 60, mouseOver, mouseOver);

        EXPECT_TRUE (pixelsMatch (image, { { "thumb",             { w / 2, 50 }, darkGrey },
                                           { "thumb, left edge",  { 0, 50 },     darkGrey },
                                           { "thumb, right edge", { w - 1, 50 }, darkGrey },
                                           { "no track",          { w / 2, 150 }, backdrop },
                                           { "no track above",    { w / 2, 5 },   backdrop } }));
    }

    // The real scrollbar paints the same way.
    const auto image = renderComponent (bar, backdrop);
    // The visible range is a quarter of the limits and starts at 0, so the thumb takes about the
    // top 50 of 200 pixels; y = 20 is on it and y = 150 below it.
    EXPECT_TRUE (pixelsMatch (image, { { "thumb", { w / 2, 20 }, darkGrey }, { "track", { w / 2, 150 }, backdrop } }));
}
