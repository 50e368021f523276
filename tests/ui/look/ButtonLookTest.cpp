/*
 * Renders single buttons with CustomLookAndFeel and compares the pixels with the expected fill,
 * outline, corner, text and icon. The look is chosen by the component ID and, for icon buttons, by
 * the properties "active", "icon-name" and "button-kind", so the two make functions set these
 * before a button is drawn. Expectations come from tables of cases, from text and icons drawn
 * alone with the same fonts and resources, and from iconArea, which works out where an icon
 * belongs. The buttons are drawn over a backdrop colour that the looks don't use, so an area left
 * unpainted can be told from a fill. A last test places the styles on one sheet and writes it as
 * pictures.
 */
#include "core/app/Languages.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/OrvelDrawableButton.h"
#include "ui/widgets/OrvelTextButton.h"
#include "ui/support/Layout.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"

#include "VornOrvelResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace testing_support;

namespace
{
    // A background none of the looks uses, so that "no fill" shows.
    const juce::Colour backdrop (0xff2a4d7a);

    const juce::Colour accent (0xfff9cc04);

    // Rounds up to whole pixels, so a text 40.2 wide counts as 41. The icon positions in iconArea
    // are built on these whole numbers.
    int widthIn (float fontHeight, const juce::String& text)
    {
        return (int) std::ceil (juce::Font (fontHeight).getStringWidthFloat (text));
    }

    // How wide the marks of a text are when drawn alone in a font of that height.
    int inkWidthOf (const juce::String& text, float fontHeight)
    {
        juce::Image image (juce::Image::ARGB, 400, 60, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (fontHeight);
        // The text gets 380 pixels and no ellipsis, so a sample has to be shorter than that or its
        // width would be cut.
        g.drawText (text, 10, 0, 380, 60, juce::Justification::centredLeft, false);
        // The threshold of 60 is the one used for the ink on the buttons, so faint edge pixels are
        // dropped in the same way on both sides of a comparison.
        return inkBounds (image, image.getBounds(), juce::Colours::black, 60).getWidth();
    }

    // The first column of a row whose pixel is nearer the fill than the background:
    // where a rounded corner's curve crosses that row.
    int firstFilledColumn (const juce::Image& image, int row, juce::Colour fill, juce::Colour background)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, row);

            if (colourDistance (c, fill) < colourDistance (c, background))
                return x;
        }

        // No column was nearer the fill. The corner starts expected here lie well above 0, so the
        // comparison fails rather than passing by chance.
        return -1;
    }

    // Where a rounded rectangle's fill begins on its top pixel row for a corner size r
    // (the curve's crossing of the row's centre line).
    int expectedCornerStart (float r)
    {
        // The corner's circle has its centre at (r, r). At the row's centre line, y = 0.5, the
        // curve is sqrt(r² - (r - 0.5)²) = sqrt(r - 0.25) left of that centre, and the last 0.5
        // turns a position into a pixel's index. For r = 16 this is 16 - 3.97 - 0.5 = 11.53, so
        // column 12; r = 20 gives 15 and r = 25 gives 20.
        return (int) std::round (r - std::sqrt (r - 0.25f) - 0.5f);
    }

    // Whether the text of an area ends in "...": the last few columns of ink hold only
    // low marks (dots), not full glyphs.
    bool endsInDots (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        const auto ink = inkBounds (image, area, background, 60);

        // Text that wasn't drawn at all doesn't count as shortened text.
        if (ink.isEmpty())
            return false;

        const auto tail = inkBounds (image, ink.withLeft (ink.getRight() - 6), background, 60);
        // The tail must be lower than a third of the whole ink. With ink 15 high, dots 3 high pass
        // (9 < 15), while a full letter fails (45 < 15).
        return tail.getHeight() * 3 < ink.getHeight();
    }

    // Makes a button without a parent. It would otherwise fall back to the default look, so the
    // custom one is set on the button itself. The caller owns the result.
    std::unique_ptr<juce::TextButton> makeTextButton (const juce::String& id, const juce::String& text, int w, int h)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setComponentID (id);
        button->setLookAndFeel (CustomLookAndFeel::getInstance());
        button->setSize (w, h);
        return button;
    }

    struct IconButtonSetUp
    {
        // Needed because declaring the other constructor removes the implicit one, and an IconCase
        // is created empty in some tests and filled afterwards.
        IconButtonSetUp() = default;
        IconButtonSetUp (juce::String idIn, juce::String textIn, bool activeIn = false,
                         juce::String iconNameIn = {}, juce::String buttonKindIn = {})
            : id (idIn), text (textIn), active (activeIn), iconName (iconNameIn), buttonKind (buttonKindIn) {}

        juce::String id;
        juce::String text;
        bool active = false;
        juce::String iconName;
        juce::String buttonKind;
    };

    std::unique_ptr<OrvelDrawableButton> makeIconButton (const IconButtonSetUp& setUp, int w, int h)
    {
        auto button = std::make_unique<OrvelDrawableButton>();
        button->setComponentID (setUp.id);
        button->setButtonText (setUp.text);
        // This property is set on each button, also when it is false. The two below are left unset
        // when their string is empty, so the look finds no such property rather than an empty one.
        button->getProperties().set ("active", setUp.active);

        if (setUp.iconName.isNotEmpty())
            button->getProperties().set ("icon-name", setUp.iconName);

        if (setUp.buttonKind.isNotEmpty())
            button->getProperties().set ("button-kind", setUp.buttonKind);

        button->setLookAndFeel (CustomLookAndFeel::getInstance());
        button->setSize (w, h);
        return button;
    }

    // A view of an embedded resource: the data isn't owned or copied here.
    struct Icon
    {
        const char* data;
        int size;
    };

    // The resource drawn alone into a rectangle over a flat colour, as the button style
    // must draw it.
    juce::Image referenceIcon (Icon icon, juce::Rectangle<float> area, juce::Colour under, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        // Filling with the colour that lies under the icon on the button makes the half covered
        // edge pixels blend to the same values.
        g.fillAll (under);
        auto drawable = juce::Drawable::createFromImageData (icon.data, (size_t) icon.size);
        // Centred placement keeps the drawing's proportions, so an icon that isn't square is
        // fitted into the area rather than stretched.
        drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    // The largest channel difference between two images inside an area.
    int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        // Stays 0 for identical pixels and also for an empty area.
        int worst = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                worst = juce::jmax (worst, colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));

        return worst;
    }
}

//==============================================================================
// Text buttons: the fill, its corner and the text colour and size by component ID.
TEST (TextButtonLook, FillCornerAndTextFollowTheComponentId)
{
    struct Case
    {
        juce::String id;
        juce::Colour fill;
        float corner;
        juce::Colour text;
        float fontHeight;
    };

    // The last two rows expect the same look, for "modifyButton" and for an empty ID. A radius of
    // 25 needs a height of at least 50 to keep its full curve, and the buttons below are 60 high.
    const Case cases[] {
        { "loginButton",   accent,   25.0f, black, 24.0f },
        { "yesButton",     accent,   20.0f, black, 19.0f },
        { "dismissButton", darkGrey, 20.0f, white, 19.0f },
        { "startSession",  black,    16.0f, white, 19.0f },
        { "modifyButton",  accent,   16.0f, black, 19.0f },
        { "",              accent,   16.0f, black, 19.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (("id \"" + c.id + "\"").toStdString());

        const int w = 240, h = 60;
        auto button = makeTextButton (c.id, "HHHH", w, h);
        const auto image = renderComponent (*button, backdrop);

        EXPECT_TRUE (pixelsMatch (image, { { "fill left of the text", { 30, 30 }, c.fill },
                                           { "fill near the bottom",  { 120, 55 }, c.fill },
                                           { "outside the corner",    { 0, 0 },   backdrop } }));
        // One column of play for the rounding of the curve. The radii 25, 20 and 16 should start
        // at columns 20, 15 and 12, far enough apart to tell them from each other.
        EXPECT_NEAR (firstFilledColumn (image, 0, c.fill, backdrop), expectedCornerStart (c.corner), 1);

        // The text is centred, in its colour and size.
        const auto ink = inkBounds (image, { 40, 5, 160, 50 }, c.fill, 60);
        EXPECT_LE (nearestColourDistance (image, ink, c.text), 12);
        EXPECT_NEAR (ink.getCentreX(), w / 2, 3);
        EXPECT_NEAR (ink.getCentreY(), h / 2, 4);
        // The same letters drawn alone give the expected width, which tells a 24 pixel font from a
        // 19 pixel one.
        EXPECT_NEAR (ink.getWidth(), inkWidthOf ("HHHH", c.fontHeight), 1);
    }
}

TEST (TextButtonLook, UnderlinedButtonsHaveGreyTextAndALineButNoFill)
{
    for (auto id : { "resetButton", "viewHistoryButton", "examplePromptsButton" })
    {
        SCOPED_TRACE (id);

        const int w = 120, h = 25;
        auto button = makeTextButton (id, "Reset", w, h);
        const auto image = renderComponent (*button, backdrop);

        // The line takes up just the bottom row, from column 3 to column w - 4, here 3 to 116. The
        // points next to its ends and above it must still show the backdrop.
        EXPECT_TRUE (pixelsMatch (image, { { "line start",        { 3, h - 1 },     grey },
                                           { "line end",          { w - 4, h - 1 }, grey },
                                           { "left of the line",  { 2, h - 1 },     backdrop },
                                           { "right of the line", { w - 3, h - 1 }, backdrop },
                                           { "above the line",    { 5, h - 2 },     backdrop },
                                           { "no fill",           { 5, 5 },         backdrop } }));

        EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), grey);
        // Leaves out the bottom row, since the underline has the text's colour and would be found
        // in place of the text.
        const auto ink = inkBounds (image, { 0, 0, w, h - 1 }, backdrop, 60);
        EXPECT_LE (nearestColourDistance (image, ink, grey), 12);
    }
}

TEST (TextButtonLook, UnderlinedButtonOfFivePixelsOrLessShowsOnlyItsText)
{
    for (int h : { 5, 3 })
    {
        // With an empty caption any ink could come only from a line or a fill. Height 5 is the
        // limit itself and 3 lies below it.
        auto button = makeTextButton ("resetButton", "", 60, h);
        const auto image = renderComponent (*button, backdrop);
        EXPECT_FALSE (hasInk (image, image.getBounds(), backdrop, 2)) << "height " << h;
    }
}

TEST (TextButtonLook, DisabledTextIsHalfTransparentAndTheFillStays)
{
    auto button = makeTextButton ("modifyButton", "Submit", 160, 40);
    button->setEnabled (false);
    const auto image = renderComponent (*button, backdrop);

    EXPECT_TRUE (pixelsMatch (image, { { "fill", { 10, 20 }, accent } }));

    const auto halfBlackOnAccent = accent.interpolatedWith (black, 0.5f);
    // Text at half strength stands out less from the fill, so the threshold for ink is 30 here
    // instead of 60.
    const auto ink = inkBounds (image, { 20, 0, 120, 40 }, accent, 30);
    EXPECT_LE (nearestColourDistance (image, ink, halfBlackOnAccent), 10);
    // The line before shows that the half tone is present; this one shows that no pixel comes near
    // full black, as enabled text would.
    EXPECT_GT (nearestColourDistance (image, ink, black), 60);
}

TEST (TextButtonLook, OwnColoursOfAButtonWinOverTheTable)
{
    // An empty ID would give the accent fill and black text, so both colours set below differ from
    // what the table would choose.
    auto button = makeTextButton ("", "Go", 120, 40);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff00c000));
    button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff00ff));
    const auto image = renderComponent (*button, backdrop);

    EXPECT_TRUE (pixelsMatch (image, { { "own fill", { 10, 20 }, juce::Colour (0xff00c000) } }));
    EXPECT_LE (nearestColourDistance (image, { 30, 0, 60, 40 }, juce::Colour (0xffff00ff)), 12);
}

TEST (TextButtonLook, TextColourOfAParentReachesAButtonWithoutItsOwn)
{
    juce::Component parent;
    parent.setLookAndFeel (CustomLookAndFeel::getInstance());
    parent.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff00ff));
    parent.setSize (120, 40);

    juce::TextButton button ("Go");
    // The button has neither a look nor a colour of its own, so both have to be found through the
    // parent. Without the parent's colour its text would be black.
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 120, 40);
    const auto image = renderComponent (button, backdrop);

    EXPECT_LE (nearestColourDistance (image, { 30, 0, 60, 40 }, juce::Colour (0xffff00ff)), 12);
    parent.setLookAndFeel (nullptr);
}

TEST (TextButtonLook, TooLongTextEndsInAnEllipsis)
{
    // Tall buttons, so that the rows of the text lie between the rounded corners.
    for (auto id : { "loginButton", "startSession", "dismissButton", "resetButton", "" })
    {
        SCOPED_TRACE (id);
        auto button = makeTextButton (id, "WWWWWWWWWWWWWWWWWWWWWWWW", 120, 80);
        const auto image = renderComponent (*button, backdrop);
        // Read from the image because the background differs: the fill for some IDs, the backdrop
        // for "resetButton".
        const auto background = image.getPixelAt (1, 40);
        // Rows 26 to 53 lie between the corners even at the largest radius: 25 rows at the top and
        // 25 at the bottom of a button 80 high.
        EXPECT_TRUE (endsInDots (image, { 0, 26, 120, 28 }, background));
        EXPECT_FALSE (hasInk (image, { 0, 26, 3, 28 }, background, 60)) << "text cut at the left edge";
    }
}

TEST (TextButtonLook, TextButtonsSizeThemselvesFromA20PixelFont)
{
    juce::TextButton button ("Reset");
    button.setLookAndFeel (CustomLookAndFeel::getInstance());
    // The width of 10 is a placeholder that the next call replaces. The height matters: JUCE's
    // stock sizing adds it to the width of the text, which is the 30 in the expectation.
    button.setSize (10, 30);
    button.changeWidthToFitText();

    EXPECT_EQ (button.getWidth(), juce::Font (20.0f).getStringWidth ("Reset") + 30);
}

//==============================================================================
// Icon buttons: style (fill, outline), icon and text colour by ID and properties.
namespace
{
    // One button and how it should look at 260 x 34. An empty fill means that the backdrop shows
    // through, an empty icon that none may be drawn, and an empty outline that the top edge isn't
    // examined.
    struct IconCase
    {
        juce::String name;
        IconButtonSetUp setUp;
        std::optional<juce::Colour> fill;     // at (4, h / 2); none: the backdrop shows
        std::optional<juce::Colour> outline;  // at (w / 2, 0)
        juce::Colour textColour;
        std::optional<Icon> icon;
    };

    using namespace VornOrvelResources;
    const Icon settings { iconsettings_svg, iconsettings_svgSize };
    const Icon star { iconstar_svg, iconstar_svgSize };
    const Icon starBlack { iconstarblack_svg, iconstarblack_svgSize };
    const Icon bookmark { iconbookmarkyellow_svg, iconbookmarkyellow_svgSize };
    const Icon cross { iconx_svg, iconx_svgSize };
    const Icon crossBlack { iconxblack_svg, iconxblack_svgSize };
    const Icon notes { iconchordlibrary_svg, iconchordlibrary_svgSize };
    const Icon notesBlack { iconchordlibraryblack_svg, iconchordlibraryblack_svgSize };
    const Icon arrowLeft { iconarrowleft_svg, iconarrowleft_svgSize };
    const Icon refresh { iconreset_svg, iconreset_svgSize };

    const std::vector<IconCase>& iconCases()
    {
        // The ID picks the icon, but "icon-name" overrides it: the favourite button with "refresh"
        // keeps its yellow fill and changes its icon. The kind "text" removes the icon of
        // "closeButton" but not that of "settingsButton". The toast's close button has no caption,
        // so its text colour is not examined. The list is built at the first call, when the icon
        // constants above are already initialised.
        static const std::vector<IconCase> cases {
            { "settings",                { "settingsButton", "Settings" },                          {},       {},     white,  settings },
            { "close",                   { "closeButton", "Close" },                                {},       {},     white,  cross },
            { "close of the toast",      { "closeButtonToast", "" },                                {},       {},     white,  crossBlack },
            { "back",                    { "backButton", "Back to Packs" },                         {},       {},     white,  arrowLeft },
            { "favourite",               { "favoriteButton", "Favorite chord" },                    darkGrey, {},     white,  star },
            { "favourite, active",       { "favoriteButton", "Favorite chord", true },              accent,   {},     black,  starBlack },
            { "chord library",           { "chordLibraryButton", "Library" },                       {},       accent, accent, bookmark },
            { "generated chords",        { "generatedChordsButton", "Generated Chords" },           black,    grey,   blue,   notes },
            { "generated chords, active", { "generatedChordsButton", "Generated Chords", true },    blue,     {},     black,  notesBlack },
            { "refresh (text kind)",     { "", "Refresh", false, "refresh", "text" },               {},       {},     white,  refresh },
            { "text kind drops the icon", { "closeButton", "Close", false, "", "text" },            {},       {},     white,  {} },
            { "text kind keeps settings", { "settingsButton", "Settings", false, "", "text" },      {},       {},     white,  settings },
            { "refresh keeps the style", { "favoriteButton", "Favorite chord", true, "refresh" },   accent,   {},     black,  refresh },
            { "any other ID",            { "modifyButton", "Submit" },                              {},       accent, accent, {} },
        };
        return cases;
    }

    // Where the style puts the icon in a w x h button, from the button's text.
    juce::Rectangle<float> iconArea (const IconCase& c, int w, int h)
    {
        // Positions are worked out from a rectangle one pixel smaller than the button. At 260 x 34
        // that is 259 x 33, so a 10 pixel icon gets y0 = (33 - 10 + 2) / 2 = 12.5 and an 18 pixel
        // one gets 8.5.
        const auto fw = (float) (w - 1), fh = (float) (h - 1);
        const auto& id = c.setUp.id;
        const float s = id == "generatedChordsButton" ? 18.0f : 10.0f;
        const auto y0 = (fh - s + 2.0f) / 2.0f;
        const auto text = c.setUp.text;

        // Three IDs have their icon before the text. With the kind "text" none of these branches
        // applies, and the icon goes after the text as for the other IDs.
        if (c.setUp.buttonKind != "text" && id == "backButton")
            return { 5.0f, y0, s, s };

        if (c.setUp.buttonKind != "text" && id == "favoriteButton")
        {
            const auto t = widthIn (19.0f, text);
            // Icon, a gap of 5 and text are centred as a group, with the group's width halved in
            // whole numbers. For t = 120 in a 260 wide button: 135 / 2 = 67 and 130 - 67 = 63.
            return { (float) (int) (fw / 2.0f + 0.5f - (float) ((t + 5 + (int) s) / 2)), y0, s, s };
        }

        if (c.setUp.buttonKind != "text" && id == "generatedChordsButton")
        {
            const auto t = widthIn (20.0f, text);
            // Here the half is taken in floating point and only the result is cut to a whole
            // number. For t = 120 in a 260 wide button: 143 / 2 = 71.5 and 130 - 71.5 = 58.5, so
            // 58. Merging the two branches could move an icon by a pixel.
            return { (float) (int) (fw / 2.0f + 0.5f - ((float) t + 5.0f + s) / 2.0f), y0, s, s };
        }

        // After the text as measured at 14 pixels, or, where the text drawn at 17 would
        // reach under it, 4 pixels after that text while the icon stays 4 inside the edge.
        auto x = (float) (widthIn (14.0f, text) + 23);

        // If the text is 60 wide at 14 pixels and 73 at 17, the first rule gives 83 and the second
        // 8.5 + 73 + 4 = 85.5, so the icon moves to 85.5. The inner minimum keeps it off the right
        // edge, and the outer maximum never lets it go left of the first place. Without text it
        // stays at 23.
        if (text.isNotEmpty())
            x = juce::jmax (x, juce::jmin (8.5f + (float) widthIn (17.0f, text) + 4.0f, fw - s - 4.0f));

        return { x, y0, s, s };
    }
}

TEST (IconButtonLook, StyleIconAndTextFollowIdAndProperties)
{
    const int w = 260, h = 34;

    for (const auto& c : iconCases())
    {
        SCOPED_TRACE (c.name.toStdString());

        auto button = makeIconButton (c.setUp, w, h);
        const auto image = renderComponent (*button, backdrop);

        // Column 4 is left of the place of the back arrow, which begins at 5, so the first point
        // shows the fill or the backdrop and no icon.
        std::vector<PixelCheck> checks { { "fill or backdrop", { 4, h / 2 }, c.fill.value_or (backdrop) },
                                         { "outside the corner", { 0, 0 }, backdrop } };

        if (c.outline)
            checks.push_back ({ "outline", { w / 2, 0 }, *c.outline, 10 });

        EXPECT_TRUE (pixelsMatch (image, checks));

        const auto under = c.fill.value_or (backdrop);
        const auto area = iconArea (c, w, h);
        // The area may start at half a pixel, so it is widened to whole ones: 12.5 to 22.5 becomes
        // rows 12 to 23.
        const auto iconPixels = area.getSmallestIntegerContainer();

        if (c.icon)
        {
            // The icon is exactly the resource drawn into its place.
            const auto reference = referenceIcon (*c.icon, area, under, w, h);
            // The outermost ring of pixels is left out of the comparison.
            EXPECT_LE (largestDifference (image, reference, iconPixels.reduced (1)), 24);
            // The comparison alone would also pass if the resource drew nothing in either image,
            // so there has to be something visible too.
            EXPECT_TRUE (hasInk (image, iconPixels, under, 30));
        }
        else
        {
            EXPECT_FALSE (hasInk (image, iconPixels, under, 30)) << "an icon is drawn";
        }

        // The text, in its colour, before or after the icon.
        if (c.setUp.text.isNotEmpty())
        {
            // Starts 3 rows in from the top and bottom, which keeps an outline from being taken
            // for text.
            juce::Rectangle<int> textArea { 2, 3, w - 4, h - 6 };

            if (c.icon)
            {
                const auto& id = c.setUp.id;
                // Follows the same three branches as iconArea; a new style with its icon in front
                // has to be added in both places.
                const bool iconFirst = c.setUp.buttonKind != "text"
                                       && (id == "backButton" || id == "favoriteButton" || id == "generatedChordsButton");
                // One column next to the icon is left out as well, so that its soft edge doesn't
                // count as text.
                textArea = iconFirst ? textArea.withLeft (iconPixels.getRight() + 1)
                                     : textArea.withRight (iconPixels.getX() - 1);
            }

            const auto textInk = inkBounds (image, textArea, under, 60);
            ASSERT_FALSE (textInk.isEmpty());
            EXPECT_LE (nearestColourDistance (image, textInk, c.textColour), 16);
        }
    }
}

TEST (IconButtonLook, PlainStylesPutTheTextAtTheLeftAnd17PixelsHigh)
{
    const int w = 300, h = 34;
    IconCase close;
    // Only the set-up is filled in, because iconArea reads nothing else from the case.
    close.setUp = { "closeButton", "HHHHHH" };
    auto button = makeIconButton (close.setUp, w, h);
    const auto image = renderComponent (*button, backdrop);

    const auto ink = inkBounds (image, { 0, 0, (int) iconArea (close, w, h).getX() - 2, h }, backdrop, 60);
    EXPECT_NEAR (ink.getX(), 10, 2);
    EXPECT_NEAR (ink.getWidth(), inkWidthOf ("HHHHHH", 17.0f), 1);
    EXPECT_NEAR (ink.getCentreY(), h / 2, 3);
}

TEST (IconButtonLook, BackButtonTextStartsAfterTheArrow)
{
    const int w = 200, h = 30;
    auto button = makeIconButton ({ "backButton", "HHHHHH" }, w, h);
    const auto image = renderComponent (*button, backdrop);

    // The arrow covers columns 5 to 15, so a search from 18 finds only the text, which should
    // begin near 24.
    const auto ink = inkBounds (image, { 18, 0, w - 18, h }, backdrop, 60);
    EXPECT_NEAR (ink.getX(), 24, 2);
    EXPECT_NEAR (ink.getWidth(), inkWidthOf ("HHHHHH", 19.0f), 1);
}

TEST (IconButtonLook, FilledStylesCentreIconAndTextAsOneGroup)
{
    for (auto setUp : { IconButtonSetUp { "favoriteButton", "Favorite chord", true },
                        IconButtonSetUp { "generatedChordsButton", "Generated Chords", false },
                        IconButtonSetUp { "generatedChordsButton", "Generated Chords", true } })
    {
        SCOPED_TRACE ((setUp.id + (setUp.active ? " active" : "")).toStdString());
        const int w = 260, h = 34;
        auto button = makeIconButton (setUp, w, h);
        const auto image = renderComponent (*button, backdrop);
        // The three set-ups have different fills, so the colour is taken from the image, left of
        // the group.
        const auto fill = image.getPixelAt (4, h / 2);

        // An inset of 3 leaves out the outline that the inactive tab has. It would otherwise be
        // the outermost ink and make any group look centred.
        const auto group = inkBounds (image, { 3, 3, w - 6, h - 6 }, fill, 60);
        EXPECT_NEAR (group.getCentreX(), w / 2, 4);
    }
}

TEST (IconButtonLook, TogglingActiveAndRepaintingSwapsTheLook)
{
    const int w = 260, h = 34;
    auto favourite = makeIconButton ({ "favoriteButton", "Favorite chord" }, w, h);
    EXPECT_TRUE (pixelsMatch (renderComponent (*favourite, backdrop), { { "grey", { 4, h / 2 }, darkGrey } }));

    // Just the property changes; the button isn't rebuilt and its look isn't set again. The next
    // drawing has to read the value anew. The second button goes the other way, from active to
    // inactive.
    favourite->getProperties().set ("active", true);
    EXPECT_TRUE (pixelsMatch (renderComponent (*favourite, backdrop), { { "yellow", { 4, h / 2 }, accent } }));

    auto tab = makeIconButton ({ "generatedChordsButton", "Generated Chords", true }, w, h);
    EXPECT_TRUE (pixelsMatch (renderComponent (*tab, backdrop), { { "blue", { 4, h / 2 }, blue } }));

    tab->getProperties().set ("active", false);
    EXPECT_TRUE (pixelsMatch (renderComponent (*tab, backdrop), { { "black", { 4, h / 2 }, black } }));
}

TEST (IconButtonLook, LookIsTheSameEnabledOrDisabled)
{
    auto button = makeIconButton ({ "favoriteButton", "Favorite chord", true }, 200, 34);
    const auto enabled = renderComponent (*button, backdrop);
    button->setEnabled (false);
    const auto disabled = renderComponent (*button, backdrop);

    // Not a single channel may differ, unlike the text buttons, where disabling makes the text
    // half transparent.
    EXPECT_EQ (largestDifference (enabled, disabled, enabled.getBounds()), 0);
}

TEST (IconButtonLook, AnIconAfterTheTextNeverCoversItInAnyLanguage)
{
    // The plain and outlined buttons with an icon after their text, sized by their
    // owners from the text's width in the default label font plus a margin.
    struct Case { const char* id; const char* text; const char* iconName; const char* buttonKind; int margin; int height; };
    // The margin is what gets added to the measured text to make the button's width, and it has to
    // hold the icon and the space around it. The last row gets its icon from "icon-name" instead
    // of its ID.
    const Case cases[] { { "settingsButton",     "Settings",      "",        "",     46, 20 },
                         { "chordLibraryButton", "Chord library", "",        "",     36, 25 },
                         { "closeButton",        "Close",         "",        "",     36, 30 },
                         { "refreshButton",      "Refresh",       "refresh", "text", 36, 25 } };

    for (const auto& language : languages)
    {
        // Has to be in place before TRANS is called below, since both the text and the width
        // measured from it depend on the language.
        ScopedLanguage scopedLanguage (language.code);

        for (const auto& c : cases)
        {
            const auto text = TRANS (c.text);
            SCOPED_TRACE ((language.code + " " + c.id + " \"" + text + "\"").toStdString());

            OrvelDrawableButton measure;
            measure.setTextAndMeasure (text);

            auto button = makeIconButton ({ c.id, text, false, c.iconName, c.buttonKind }, measure.textWidth + c.margin, c.height);
            const auto image = renderComponent (*button, backdrop);
            IconCase iconCase;
            iconCase.setUp = { c.id, text, false, c.iconName, c.buttonKind };
            // The place is worked out from the same text, kind and width that the button was
            // given, so it moves along with each translation.
            const auto icon = iconArea (iconCase, button->getWidth(), c.height).getSmallestIntegerContainer();

            // The icon is inside the button, and the text's ink ends before the icon's
            // columns begin.
            EXPECT_LE (icon.getRight(), button->getWidth());
            const auto textInk = inkBounds (image, { 0, 3, icon.getX(), c.height - 6 }, backdrop, 60);
            ASSERT_FALSE (textInk.isEmpty());
            // Asks for at least two clear columns between the last ink of the text and the icon.
            EXPECT_LE (textInk.getRight(), icon.getX() - 2);
        }
    }
}

TEST (IconButtonLook, TooLongTextEndsInAnEllipsis)
{
    for (auto setUp : { IconButtonSetUp { "favoriteButton", "WWWWWWWWWWWWWWWWWWWWWWWW" },
                        IconButtonSetUp { "generatedChordsButton", "WWWWWWWWWWWWWWWWWWWWWWWW" } })
    {
        SCOPED_TRACE (setUp.id.toStdString());
        auto button = makeIconButton (setUp, 150, 60);
        const auto image = renderComponent (*button, backdrop);
        // Taken from the top centre, above the row of text, because the two styles have different
        // fills.
        const auto fill = image.getPixelAt (75, 4);
        // The area ends at column 147, before the right edge. The inactive tab has an outline
        // there, which would be the last ink found and would hide the dots.
        EXPECT_TRUE (endsInDots (image, { 40, 14, 107, 32 }, fill));
    }
}

//==============================================================================
TEST (ButtonLookPictures, SheetOfEveryButtonStyle)
{
    // Each button in its look, sized from its text the way its page sizes it.
    writePictures ("button-styles", []
    {
        auto sheet = std::make_unique<PageFrame> (830, 430);
        // The position of the next button and the height of the tallest one in the current row.
        // They belong to one run of this function, so each sheet starts again at the top left.
        int x = 10, y = 10, rowHeight = 0;

        const auto place = [&] (std::unique_ptr<juce::Button> button, int w, int h)
        {
            // Starts a new row when the button would pass column 820: at x = 600 a width of 230
            // reaches 830 and wraps. The tallest button of the finished row decides how far down
            // the next one goes, plus a gap of 12.
            if (x + w > 820)
            {
                x = 10;
                y += rowHeight + 12;
                rowHeight = 0;
            }

            sheet->show (std::move (button), { x, y, w, h });
            x += w + 14;
            rowHeight = juce::jmax (rowHeight, h);
        };

        // Moves the position so far right that the next button has to wrap. It draws nothing
        // itself, and y changes only when that button is placed.
        const auto newRow = [&] { x = 10000; };

        const auto text = [&] (const juce::String& id, const juce::String& caption, int w, int h, bool enabled = true)
        {
            auto button = makeTextButton (id, TRANS (caption), w, h);
            button->setEnabled (enabled);
            place (std::move (button), w, h);
        };

        // A text button whose width follows its text: (measured width at 19 + margin).
        const auto measured = [&] (const juce::String& id, const juce::String& caption, int margin, int h)
        {
            OrvelTextButton probe;
            probe.setTextAndMeasure (TRANS (caption));
            // Passes on the untranslated caption, because text translates it itself. The probe
            // measures the translated one, so the width fits what is shown.
            text (id, caption, probe.textWidth + margin, h);
        };

        const auto icon = [&] (IconButtonSetUp setUp, int margin, int h, int fixedWidth = 0)
        {
            // The width of 10 is provisional. The real one is known only after the translated text
            // has been set and measured, which also replaces the raw caption given here.
            auto button = makeIconButton (setUp, 10, h);
            button->setTextAndMeasure (TRANS (setUp.text));
            // A fixed width of 0 means that the text decides. The back button, the toast's close
            // button and the two tabs pass their own width, and their margin is then ignored.
            const auto w = fixedWidth > 0 ? fixedWidth : button->textWidth + margin;
            button->setSize (w, h);
            place (std::move (button), w, h);
        };

        text ("loginButton", "Login", 425, 50);
        measured ("startSession", "Start new session", 45, 30);
        newRow();
        text ("yesButton", "Buy credits", 207, 38);
        text ("dismissButton", "Got it!", 207, 38);
        text ("modifyButton", "Submit", 110, 35);
        // The one disabled button on the sheet, to show the half transparent text.
        text ("", "Generate", 110, 35, false);
        newRow();
        measured ("resetButton", "Reset", 10, 16);
        measured ("viewHistoryButton", "View history", 9, 25);
        measured ("examplePromptsButton", "Need inspiration?", 9, 25);
        measured ("modifyButton", "Update Available", 22, 28);
        newRow();
        icon ({ "settingsButton", "Settings" }, 46, 20);
        icon ({ "closeButton", "Close" }, 36, 30);
        icon ({ "closeButtonToast", "" }, 0, 30, 30);
        icon ({ "", "Refresh", false, "refresh", "text" }, 36, 25);
        icon ({ "backButton", "Back to Packs" }, 0, 40, 300);
        newRow();
        icon ({ "favoriteButton", "Favorite chord" }, 51, 33);
        icon ({ "favoriteButton", "Unfavorite chord", true }, 51, 33);
        icon ({ "chordLibraryButton", "Chord library" }, 36, 25);
        newRow();
        // The same tab twice, inactive and then active, so that both looks can be compared next to
        // each other.
        icon ({ "generatedChordsButton", "Generated Chords" }, 0, 85, 200);
        icon ({ "generatedChordsButton", "Generated Chords", true }, 0, 85, 200);

        return sheet;
    });
}
