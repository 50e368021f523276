// The embedded pictures as the plug-in reads them: every SVG icon through JUCE's own SVG
// parser, every PNG through the image cache. Also writes contact sheets of all of them,
// drawn at the sizes and on the backgrounds the user sees, to ui-pictures/pictures/ in the
// build folder.

#include "VornOrvelResources.h"
#include "support/PicturesFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    const juce::Colour dark { 0xff1a1a1a };
    const juce::Colour panel { 0xff3f3f3f };
    const juce::Colour grey { 0xff9f9f9f };
    const juce::Colour darkGrey { 0xff4b4b4b };
    const juce::Colour yellow { 0xfff9cc04 };
    const juce::Colour blue { 0xffa9c1ff };
    const juce::Colour white { 0xffffffff };
    const juce::Colour black { 0xff000000 };

    // Where a picture is drawn: an area of this size, fitted with its proportions kept, on
    // this background.
    struct Showing
    {
        float width, height;
        juce::Colour background;
    };

    struct SvgPicture
    {
        const char* name;
        const char* data;
        int size;
        float viewWidth, viewHeight;
        std::vector<juce::Colour> colours;  // every colour the drawing is made of
        std::vector<Showing> showings;      // the sizes and backgrounds it is drawn at
    };

    void PrintTo (const SvgPicture& p, std::ostream* os) { *os << p.name; }

#define VORNORVEL_SVG(name) #name, VornOrvelResources::name##_svg, VornOrvelResources::name##_svgSize

    // The icons of the look-and-feel are drawn in 10-pixel squares (the notes in 18), the
    // direction icons in the 25-pixel area of their 38-pixel control, the logo in the
    // login form and in the chord library's header.
    std::vector<SvgPicture> svgPictures()
    {
        return {
            { VORNORVEL_SVG (iconsettings), 25, 25, { white }, { { 10, 10, dark } } },
            { VORNORVEL_SVG (iconstar), 25, 25, { white }, { { 10, 10, darkGrey } } },
            { VORNORVEL_SVG (iconstarblack), 25, 25, { black }, { { 10, 10, yellow } } },
            { VORNORVEL_SVG (iconbookmarkyellow), 25, 25, { yellow }, { { 10, 10, dark } } },
            { VORNORVEL_SVG (iconx), 25, 25, { white }, { { 10, 10, dark }, { 10, 10, black } } },
            { VORNORVEL_SVG (iconxblack), 25, 25, { black }, { { 10, 10, yellow } } },
            { VORNORVEL_SVG (iconchordlibrary), 25, 25, { blue }, { { 18, 18, black } } },
            { VORNORVEL_SVG (iconchordlibraryblack), 25, 25, { black }, { { 18, 18, blue } } },
            { VORNORVEL_SVG (iconarrowleft), 25, 25, { white }, { { 10, 10, black } } },
            { VORNORVEL_SVG (iconreset), 25, 25, { white }, { { 10, 10, black } } },
            { VORNORVEL_SVG (directionrandom), 25, 25, { grey }, { { 25, 25, dark } } },
            { VORNORVEL_SVG (directionup), 25, 25, { yellow, grey }, { { 25, 25, dark } } },
            { VORNORVEL_SVG (directiondown), 25, 25, { grey, yellow }, { { 25, 25, dark } } },
            { VORNORVEL_SVG (directionalternating), 25, 25, { yellow }, { { 25, 25, dark } } },
            { VORNORVEL_SVG (orvellogo), 800, 264, { white }, { { 144.5f, 47.9f, black }, { 102, 34, dark } } },
        };
    }

    struct PngPicture
    {
        const char* name;
        const char* data;
        int size;
        int width, height;
        bool opaque;  // covers and the tab fill their whole tile; the small images sit on a panel
    };

    void PrintTo (const PngPicture& p, std::ostream* os) { *os << p.name; }

#define VORNORVEL_PNG(name) #name, VornOrvelResources::name##_png, VornOrvelResources::name##_pngSize

    // Sizes are twice the size shown (22 x 22, 25 x 25), so that the framework's bilinear
    // scaling halves them cleanly; the tab and the covers are their own sizes.
    std::vector<PngPicture> pngPictures()
    {
        return {
            { VORNORVEL_PNG (wave), 44, 44, false },
            { VORNORVEL_PNG (iconorvel), 41, 50, false },
            { VORNORVEL_PNG (velmartabbutton), 200, 87, true },
            { VORNORVEL_PNG (VelmarKorrin), 500, 500, true },
            { VORNORVEL_PNG (Velmar4Sirel), 500, 500, true },
            { VORNORVEL_PNG (Velmar4Taven), 500, 500, true },
            { VORNORVEL_PNG (Velmar3), 500, 500, true },
            { VORNORVEL_PNG (Velmar2), 500, 500, true },
            { VORNORVEL_PNG (Velmar1), 500, 500, true },
            { VORNORVEL_PNG (VelmarDrelmVossa), 500, 500, true },
        };
    }

    // Test names: the resource's name.
    template <typename Picture>
    std::string pictureName (const ::testing::TestParamInfo<Picture>& param)
    {
        return param.param.name;
    }

    std::unique_ptr<juce::Drawable> parse (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    int channelDistance (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }

    // Draws a picture as the plug-in does: its own bounds fitted, proportions kept, centred.
    // (The area may start part of a pixel down, as in buttons of some heights.)
    juce::Image drawnAt (const juce::Drawable& d, Showing s, float yOffset = 0)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil (s.width), (int) std::ceil (s.height + yOffset), true);
        juce::Graphics g (image);
        g.fillAll (s.background);
        d.drawWithin (g, { 0, yOffset, s.width, s.height }, juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    juce::Image loadPng (const PngPicture& p)
    {
        return juce::ImageCache::getFromMemory (p.data, p.size);
    }
}

class SvgPictureTest : public ::testing::TestWithParam<SvgPicture>
{
};

INSTANTIATE_TEST_SUITE_P (EmbeddedPictures, SvgPictureTest, ::testing::ValuesIn (svgPictures()),
                          pictureName<SvgPicture>);

TEST_P (SvgPictureTest, ParsesToADrawingInsideItsViewBox)
{
    const auto& p = GetParam();
    auto drawable = parse (p.data, p.size);
    ASSERT_NE (drawable, nullptr);

    const auto bounds = drawable->getDrawableBounds();
    EXPECT_FALSE (bounds.isEmpty());
    EXPECT_GE (bounds.getX(), -0.01f);
    EXPECT_GE (bounds.getY(), -0.01f);
    EXPECT_LE (bounds.getRight(), p.viewWidth + 0.01f);
    EXPECT_LE (bounds.getBottom(), p.viewHeight + 0.01f);
}

// Drawn large on a transparent image, every solid pixel has one of the picture's colours:
// a white icon has no stray black, the black variants are really black.
TEST_P (SvgPictureTest, IsDrawnInItsOwnColours)
{
    const auto& p = GetParam();
    auto drawable = parse (p.data, p.size);
    ASSERT_NE (drawable, nullptr);

    const float scale = 200.0f / p.viewWidth;
    juce::Image image (juce::Image::ARGB, 200, (int) std::ceil (p.viewHeight * scale), true);
    {
        juce::Graphics g (image);
        drawable->draw (g, 1.0f, juce::AffineTransform::scale (scale));
    }

    int solid = 0, foreign = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (c.getAlpha() < 250)
                continue;
            ++solid;
            if (std::none_of (p.colours.begin(), p.colours.end(),
                              [c] (auto expected) { return channelDistance (c, expected) <= 3; }))
                ++foreign;
        }

    EXPECT_GT (solid, 0);
    EXPECT_EQ (foreign, 0) << "solid pixels in none of the picture's colours";
}

// At the size and on the background it is really drawn on, the picture stands out: a fair
// part of the area takes its ink and somewhere it reaches nearly its full colour.
TEST_P (SvgPictureTest, StandsOutAtItsRealSize)
{
    const auto& p = GetParam();
    auto drawable = parse (p.data, p.size);
    ASSERT_NE (drawable, nullptr);

    for (const auto& showing : p.showings)
    {
        SCOPED_TRACE (juce::String (showing.width) + " x " + juce::String (showing.height) + " on "
                      + showing.background.toDisplayString (false));
        const auto image = drawnAt (*drawable, showing);
        const auto ink = p.colours.front();
        const float full = (float) channelDistance (ink, showing.background);
        ASSERT_GT (full, 60.0f) << "the picture's colour is too close to its background";

        float inkArea = 0, strongest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const float contrast = (float) channelDistance (image.getPixelAt (x, y), showing.background) / full;
                inkArea += std::min (contrast, 1.0f);
                strongest = std::max (strongest, contrast);
            }

        EXPECT_GE (inkArea, 0.05f * showing.width * showing.height);
        EXPECT_GE (strongest, 0.8f);
    }
}

// The strum direction icons light the upper (rightward) and lower (leftward) arrows as the
// strum order says.
TEST (EmbeddedPictures, DirectionIconsLightTheirArrows)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size;
        juce::Colour upper, lower;
    };
    const Case cases[] = {
        { VORNORVEL_SVG (directionrandom), grey, grey },
        { VORNORVEL_SVG (directionup), yellow, grey },
        { VORNORVEL_SVG (directiondown), grey, yellow },
        { VORNORVEL_SVG (directionalternating), yellow, yellow },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto drawable = parse (c.data, c.size);
        ASSERT_NE (drawable, nullptr);

        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (image);
            drawable->draw (g, 1.0f, juce::AffineTransform::scale (4.0f));
        }

        // The middles of the two shafts (x 12 of the view box, at the heights 6.25 and
        // 18.5), and a point beyond each arrow head, which stays empty.
        EXPECT_LE (channelDistance (image.getPixelAt (48, 25), c.upper), 3);
        EXPECT_LE (channelDistance (image.getPixelAt (48, 74), c.lower), 3);
        EXPECT_EQ (image.getPixelAt (78, 25).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (22, 74).getAlpha(), 0);
    }
}

class PngPictureTest : public ::testing::TestWithParam<PngPicture>
{
};

INSTANTIATE_TEST_SUITE_P (EmbeddedPictures, PngPictureTest, ::testing::ValuesIn (pngPictures()),
                          pictureName<PngPicture>);

TEST_P (PngPictureTest, DecodesToItsSize)
{
    const auto& p = GetParam();
    const auto image = loadPng (p);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), p.width);
    EXPECT_EQ (image.getHeight(), p.height);

    // Also readable as a drawable, as the image buttons read their pictures.
    auto drawable = parse (p.data, p.size);
    ASSERT_NE (drawable, nullptr);
    EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (0, 0, (float) p.width, (float) p.height));

    // Covers and the tab are opaque to their corners; the wave and the product icon leave
    // their corners clear for the panel behind them.
    for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (p.width - 1, 0),
                         juce::Point<int> (0, p.height - 1), juce::Point<int> (p.width - 1, p.height - 1) })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), p.opaque ? 255 : 0);
}

// ----------------------------------------------------------------------------------------
// Contact sheets: every picture at the size and on the backgrounds where the plug-in shows
// it, magnified pixel by pixel, and large.

namespace
{
    bool writePng (const juce::Image& image, const juce::String& name)
    {
        return testing_support::writePng (image, testing_support::picturesFolder ("pictures").getChildFile (name + ".png"));
    }

    // Pixel-by-pixel enlargement, so single pixels of the real-size drawing can be judged.
    void drawMagnified (juce::Graphics& g, const juce::Image& small, float x, float y, float factor)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (small, juce::AffineTransform::scale (factor).translated (x, y));
    }

    void caption (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
    {
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.setFont (13.0f);
        g.drawText (text, x, y, w, h, juce::Justification::centredLeft);
    }

    // Draws a component as the framework paints it, into g at (x, y).
    void drawComponent (juce::Graphics& g, juce::Component& c, int x, int y)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        c.paintEntireComponent (g, true);
    }

    // Each icon: at its real size on every background of the palette; its real-size pixels
    // enlarged, with the icon square on a whole pixel and half a pixel down (buttons of
    // even and odd height place it so); and large.
    juce::Image iconSheet()
    {
        const juce::Colour backgrounds[] = { dark, black, panel, darkGrey, yellow, blue };
        const auto pictures = svgPictures();
        const int rowH = 124;
        juce::Image sheet (juce::Image::ARGB, 760, rowH * 10 + 10, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff202020));

        int y = 10;
        for (const auto& p : pictures)
        {
            if (p.viewWidth != 25 || juce::String (p.name).startsWith ("direction"))
                continue;
            auto d = parse (p.data, p.size);
            const auto real = p.showings.front();
            caption (g, p.name, 10, y, 180, 20);

            for (int i = 0; i < 6; ++i)
            {
                const juce::Rectangle<int> tile (10 + i * 30, y + 30, 28, 28);
                g.setColour (backgrounds[i]);
                g.fillRect (tile);
                d->drawWithin (g, { (float) tile.getX() + (28 - real.width) / 2, (float) tile.getY() + (27 - real.height + 2) / 2,
                                    real.width, real.height },
                               juce::RectanglePlacement::centred, 1.0f);
            }

            const float factor = real.width > 10 ? 6.0f : 10.0f;
            int x = 200;
            for (float phase : { 0.0f, 0.5f })
            {
                drawMagnified (g, drawnAt (*d, real, phase), (float) x, (float) y, factor);
                x += (int) (real.width * factor) + 10;
            }

            g.setColour (real.background);
            g.fillRect (x, y, 110, 110);
            d->drawWithin (g, juce::Rectangle<float> ((float) x + 5, (float) y + 5, 100, 100),
                           juce::RectanglePlacement::centred, 1.0f);
            y += rowH;
        }
        return sheet;
    }

    // The icon buttons as the look-and-feel lays them out: text, then the icon square.
    juce::Image buttonSheet()
    {
        juce::Image sheet (juce::Image::ARGB, 900, 420, true);
        juce::Graphics g (sheet);
        g.fillAll (dark);

        auto icon = [] (const char* data, int size) { return parse (data, size); };
        auto settings = icon (VornOrvelResources::iconsettings_svg, VornOrvelResources::iconsettings_svgSize);
        auto star = icon (VornOrvelResources::iconstar_svg, VornOrvelResources::iconstar_svgSize);
        auto starBlack = icon (VornOrvelResources::iconstarblack_svg, VornOrvelResources::iconstarblack_svgSize);
        auto bookmark = icon (VornOrvelResources::iconbookmarkyellow_svg, VornOrvelResources::iconbookmarkyellow_svgSize);
        auto cross = icon (VornOrvelResources::iconx_svg, VornOrvelResources::iconx_svgSize);
        auto crossBlack = icon (VornOrvelResources::iconxblack_svg, VornOrvelResources::iconxblack_svgSize);
        auto notes = icon (VornOrvelResources::iconchordlibrary_svg, VornOrvelResources::iconchordlibrary_svgSize);
        auto notesBlack = icon (VornOrvelResources::iconchordlibraryblack_svg, VornOrvelResources::iconchordlibraryblack_svgSize);
        auto back = icon (VornOrvelResources::iconarrowleft_svg, VornOrvelResources::iconarrowleft_svgSize);
        auto refresh = icon (VornOrvelResources::iconreset_svg, VornOrvelResources::iconreset_svgSize);

        auto textWidth = [] (const juce::String& t, float h) { return (int) std::ceil (juce::Font (h).getStringWidthFloat (t)); };

        // noBorder / outlined: text at 17 from x 8.5, icon after the 14-pixel text width.
        auto plain = [&] (int x, int y, int w, int h, const juce::String& t, juce::Drawable* d, juce::Colour c, bool outline)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            const float fw = (float) w - 1, fh = (float) h - 1;
            if (outline)
            {
                g.setColour (yellow);
                g.drawRoundedRectangle (0.5f, 0.5f, fw, fh, 12.0f, 1.0f);
            }
            const float s = 10, y0 = (fh - s + 2) / 2;
            if (d != nullptr)
                d->drawWithin (g, { (float) textWidth (t, 14.0f) + 23, y0, s, s }, juce::RectanglePlacement::centred, 1.0f);
            g.setColour (c);
            g.setFont (17.0f);
            g.drawText (t, juce::Rectangle<float> (8.5f, -0.5f, fw, fh), juce::Justification::centredLeft, true);
        };

        // filled, filledBlack, filledBlue: icon and text centred as one group.
        auto filled = [&] (int x, int y, int w, int h, const juce::String& t, juce::Drawable* d,
                           juce::Colour fill, juce::Colour outline, juce::Colour text, float s, float fontH, float corner)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            const float fw = (float) w - 1, fh = (float) h - 1;
            g.setColour (fill);
            g.fillRoundedRectangle (0.5f, 0.5f, fw, fh, corner);
            if (! outline.isTransparent())
            {
                g.setColour (outline);
                g.drawRoundedRectangle (0.5f, 0.5f, fw, fh, corner, 1.0f);
            }
            const float tw = (float) textWidth (t, fontH);
            const float ix = std::trunc (fw / 2 + 0.5f - (tw + 5 + s) / 2), y0 = (fh - s + 2) / 2;
            d->drawWithin (g, { ix, y0, s, s }, juce::RectanglePlacement::centred, 1.0f);
            g.setColour (text);
            g.setFont (fontH);
            g.drawText (t, juce::Rectangle<float> (ix + 5 + s, 0.5f, fw, fh), juce::Justification::centredLeft, true);
        };

        plain (20, 20, 110, 30, "Settings", settings.get(), white, false);
        filled (160, 20, 190, 36, "Favorite chord", star.get(), darkGrey, {}, white, 10, 19, 6);
        filled (370, 20, 190, 36, "Unfavorite chord", starBlack.get(), yellow, {}, black, 10, 19, 6);
        plain (580, 20, 160, 36, "Chord Library", bookmark.get(), yellow, true);
        plain (20, 90, 90, 30, "Close", cross.get(), white, false);
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (150, 90);
            g.setColour (yellow);
            g.fillRect (0, 0, 300, 40);
            g.setColour (black);
            g.drawRect (0, 0, 300, 40);
            g.setFont (19.0f);
            g.drawText ("Chords generated!", 75, 7, 150, 25, juce::Justification::centredLeft);
            crossBlack->drawWithin (g, { 260 + 23, (33 - 10 + 2) / 2.0f + 3, 10, 10 }, juce::RectanglePlacement::centred, 1.0f);
        }
        filled (20, 160, 200, 85, "Generated Chords", notes.get(), black, grey, blue, 18, 20, 12);
        filled (240, 160, 200, 85, "Generated Chords", notesBlack.get(), blue, {}, black, 18, 20, 12);
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (20, 270);
            g.setColour (black);
            g.fillRect (0, 0, 400, 120);
            back->drawWithin (g, { 5 + 10, (39 - 10 + 2) / 2.0f + 10, 10, 10 }, juce::RectanglePlacement::centred, 1.0f);
            g.setColour (white);
            g.setFont (19.0f);
            g.drawText ("Back to Packs", juce::Rectangle<float> (32.5f, 10.5f, 300, 39), juce::Justification::centredLeft);
        }
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (460, 270);
            g.setColour (black);
            g.fillRect (0, 0, 400, 120);
            plain (200, 20, textWidth ("Refresh", 19) + 36, 25, "Refresh", refresh.get(), white, false);
        }
        return sheet;
    }

    juce::Image logoSheet()
    {
        auto logo = parse (VornOrvelResources::orvellogo_svg, VornOrvelResources::orvellogo_svgSize);
        juce::Image sheet (juce::Image::ARGB, 900, 520, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff202020));

        // Login form: black panel, logo fitted into (50, 76.05, 144.5, 47.9).
        g.setColour (black);
        g.fillRect (10, 10, 260, 140);
        logo->drawWithin (g, { 60, 46.05f, 144.5f, 47.9f }, juce::RectanglePlacement::centred, 1.0f);
        // Chord library and prompt page: dark page, logo fitted into (27, 15, 102, 34).
        g.setColour (dark);
        g.fillRect (290, 10, 200, 70);
        logo->drawWithin (g, { 317, 25, 102, 34 }, juce::RectanglePlacement::centred, 1.0f);
        drawMagnified (g, drawnAt (*logo, { 102, 34, dark }), 510, 10, 3.0f);

        g.setColour (black);
        g.fillRect (10, 170, 880, 340);
        logo->drawWithin (g, { 50, 208, 800, 264 }, juce::RectanglePlacement::centred, 1.0f);
        return sheet;
    }

    juce::Image directionSheet()
    {
        const char* names[] = { "directionrandom", "directionup", "directiondown", "directionalternating" };
        const std::pair<const char*, int> icons[] = {
            { VornOrvelResources::directionrandom_svg, VornOrvelResources::directionrandom_svgSize },
            { VornOrvelResources::directionup_svg, VornOrvelResources::directionup_svgSize },
            { VornOrvelResources::directiondown_svg, VornOrvelResources::directiondown_svgSize },
            { VornOrvelResources::directionalternating_svg, VornOrvelResources::directionalternating_svgSize },
        };
        juce::Image sheet (juce::Image::ARGB, 4 * 220, 250, true);
        juce::Graphics g (sheet);
        g.fillAll (dark);

        for (int i = 0; i < 4; ++i)
        {
            auto d = parse (icons[i].first, icons[i].second);
            // The 38 x 38 control: rounded dark fill, grey or yellow frame, icon inside a
            // 6-pixel margin.
            juce::Image control (juce::Image::ARGB, 38, 38, true);
            {
                juce::Graphics c (control);
                c.fillAll (juce::Colour (0xff3f3f3f));
                const juce::Rectangle<float> r (0.5f, 0.5f, 37, 37);
                c.setColour (dark);
                c.fillRoundedRectangle (r, 4);
                c.setColour (i == 0 ? grey : yellow);
                c.drawRoundedRectangle (r, 4, 1);
                d->drawWithin (c, r.reduced (6), juce::RectanglePlacement::centred, 1.0f);
            }
            const int x = 10 + i * 220;
            caption (g, names[i], x, 5, 200, 20);
            g.drawImageAt (control, x, 30);
            drawMagnified (g, control, (float) x, 80, 4.0f);
        }
        return sheet;
    }

    juce::Image imageSheet()
    {
        juce::Image sheet (juce::Image::ARGB, 900, 330, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff202020));

        // The greeting of the login form: "Hi, hello" with the wave beside it, on black.
        {
            g.setColour (black);
            g.fillRect (10, 10, 300, 60);
            g.setColour (blue);
            g.setFont (28.0f);
            g.drawText ("Hi, hello", 30, 30, 200, 20, juce::Justification::centredLeft);
            juce::ImageComponent wave;
            wave.setImage (juce::ImageCache::getFromMemory (VornOrvelResources::wave_png, VornOrvelResources::wave_pngSize),
                           juce::RectanglePlacement::centred);
            wave.setBounds (0, 0, 22, 22);
            drawComponent (g, wave, 148, 26);
            juce::Image small (juce::Image::ARGB, 22, 22, true);
            {
                juce::Graphics s (small);
                s.fillAll (black);
                wave.paintEntireComponent (s, true);
            }
            drawMagnified (g, small, 10, 80, 8.0f);
        }

        // A reply row of the session history: the product icon at (16, 9, 25, 25).
        {
            juce::Image row (juce::Image::ARGB, 400, 45, true);
            {
                juce::Graphics r (row);
                r.fillAll (dark);
                juce::ImageComponent icon;
                icon.setImage (juce::ImageCache::getFromMemory (VornOrvelResources::iconorvel_png, VornOrvelResources::iconorvel_pngSize),
                               juce::RectanglePlacement::centred);
                icon.setBounds (0, 0, 25, 25);
                drawComponent (r, icon, 16, 9);
                r.setColour (white);
                r.setFont (19.0f);
                r.drawText ("Here are some dreamy chords in D minor.", 55, 0, 340, 45, juce::Justification::centredLeft);
            }
            g.drawImageAt (row, 330, 10);
            drawMagnified (g, row.getClippedImage ({ 10, 5, 40, 35 }), 330, 80, 6.0f);
        }
        return sheet;
    }

    // The pack tab beside the Generated Chords tab, and the grid of covers at 167 x 167 with
    // their titles, on the black panel of the chord library.
    juce::Image packSheet()
    {
        struct Tile
        {
            const char* title;
            const char* data;
            int size;
        };
        const Tile tiles[] = {
            { "Velmar Korrin", VornOrvelResources::VelmarKorrin_png, VornOrvelResources::VelmarKorrin_pngSize },
            { "Velmar 4 Sirel", VornOrvelResources::Velmar4Sirel_png, VornOrvelResources::Velmar4Sirel_pngSize },
            { "Velmar 4 Taven", VornOrvelResources::Velmar4Taven_png, VornOrvelResources::Velmar4Taven_pngSize },
            { "Velmar 3", VornOrvelResources::Velmar3_png, VornOrvelResources::Velmar3_pngSize },
            { "Velmar 2", VornOrvelResources::Velmar2_png, VornOrvelResources::Velmar2_pngSize },
            { "Velmar 1", VornOrvelResources::Velmar1_png, VornOrvelResources::Velmar1_pngSize },
            { "Velmar Drelm Vossa", VornOrvelResources::VelmarDrelmVossa_png, VornOrvelResources::VelmarDrelmVossa_pngSize },
        };

        juce::Image sheet (juce::Image::ARGB, 830, 733, true);
        juce::Graphics g (sheet);
        g.fillAll (dark);

        auto drawImageButton = [&g] (const char* data, int size, juce::Rectangle<float> area, bool active)
        {
            auto d = parse (data, size);
            juce::Graphics::ScopedSaveState state (g);
            juce::Path clip;
            clip.addRoundedRectangle (area, 12.0f);
            g.reduceClipRegion (clip);
            d->setTransformToFit (area, juce::RectanglePlacement::fillDestination);
            d->draw (g, 1.0f);
            if (active)
            {
                g.setColour (blue);
                g.strokePath (clip, juce::PathStrokeType (5.0f));
            }
        };

        // Tabs: Generated Chords (inactive, black with grey outline) at (20, 65), the pack
        // tab (active) at (230, 65).
        {
            auto notes = parse (VornOrvelResources::iconchordlibrary_svg, VornOrvelResources::iconchordlibrary_svgSize);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (20, 65);
            g.setColour (black);
            g.fillRoundedRectangle (0.5f, 0.5f, 199, 84, 12);
            g.setColour (grey);
            g.drawRoundedRectangle (0.5f, 0.5f, 199, 84, 12, 1);
            const float tw = std::ceil (juce::Font (20.0f).getStringWidthFloat ("Generated Chords"));
            const float ix = std::trunc (99.5f + 0.5f - (tw + 5 + 18) / 2);
            notes->drawWithin (g, { ix, (84 - 18 + 2) / 2.0f, 18, 18 }, juce::RectanglePlacement::centred, 1.0f);
            g.setColour (blue);
            g.setFont (20.0f);
            g.drawText ("Generated Chords", juce::Rectangle<float> (ix + 23, 0.5f, 199, 84), juce::Justification::centredLeft);
        }
        drawImageButton (VornOrvelResources::velmartabbutton_png, VornOrvelResources::velmartabbutton_pngSize,
                         { 230, 65, 200, 85 }, true);
        drawImageButton (VornOrvelResources::velmartabbutton_png, VornOrvelResources::velmartabbutton_pngSize,
                         { 450, 65, 200, 85 }, false);

        // The container (20, 163) and its viewport 10 pixels inside it.
        g.setColour (black);
        g.fillRoundedRectangle (20.5f, 163.5f, 789, 526, 12);
        for (int i = 0; i < 7; ++i)
        {
            const int col = i < 4 ? i : i - 4, row = i < 4 ? 0 : 1;
            const float x = 30.0f + 20 + (float) col * 187, y = 173.0f + (row == 0 ? 35 : 277);
            drawImageButton (tiles[i].data, tiles[i].size, { x, y, 167, 167 }, i == 1);
            g.setColour (white);
            g.setFont (19.0f);
            g.drawText (tiles[i].title, juce::Rectangle<float> (x, y + 172, 167, 25), juce::Justification::centredLeft);
        }
        return sheet;
    }
}

// Writes the contact sheets; anyone changing a picture looks at these.
TEST (EmbeddedPictures, WritesContactSheets)
{
    EXPECT_TRUE (writePng (iconSheet(), "icons"));
    EXPECT_TRUE (writePng (buttonSheet(), "buttons"));
    EXPECT_TRUE (writePng (logoSheet(), "logo"));
    EXPECT_TRUE (writePng (directionSheet(), "direction"));
    EXPECT_TRUE (writePng (imageSheet(), "images"));
    EXPECT_TRUE (writePng (packSheet(), "packs"));
}
