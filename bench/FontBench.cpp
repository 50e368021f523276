// Measures the embedded typeface: making it (the first time in a process and again), and
// drawing and measuring a 20-character Latin and a 20-character Hindi label, per call,
// drawn as a label draws its text. Also counts the texts shaped while the same labels are
// drawn over and over (there should be none).

#include "ui/text/EmbeddedFontData.h"
#include "ui/text/EmbeddedTypeface.h"
#include "ui/text/ShapingTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double microsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
    }

    // Median over batches of the time per call, in microseconds.
    double timePerCall (int calls, const std::function<void()>& call)
    {
        constexpr int batches = 21;
        const int perBatch = std::max (1, calls / batches);
        std::vector<double> perCall;

        for (int i = 0; i < perBatch; ++i)   // warm up: caches filled
            call();

        for (int b = 0; b < batches; ++b)
        {
            const auto start = Clock::now();

            for (int i = 0; i < perBatch; ++i)
                call();

            perCall.push_back (microsSince (start) / perBatch);
        }

        std::sort (perCall.begin(), perCall.end());
        return perCall[perCall.size() / 2];
    }

    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    void row (const char* what, double micros)
    {
        if (micros >= 1000.0)
            std::printf ("| %-58s | %10.2f ms |\n", what, micros / 1000.0);
        else
            std::printf ("| %-58s | %10.2f us |\n", what, micros);
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juceGui;

    std::printf ("| %-58s | %13s |\n", "operation", "per call");
    std::printf ("|%s|%s|\n", std::string (60, '-').c_str(), std::string (15, '-').c_str());

    // Making the typeface: the first time in the process includes JUCE's one-off scan of
    // the system's font folders and FreeType's set-up.
    auto start = Clock::now();
    auto typeface = getEmbeddedTypeface();
    row ("make the typeface, first time in the process", microsSince (start));

    row ("getEmbeddedTypeface() again (made once per process)", timePerCall (10000, [] { getEmbeddedTypeface(); }));

    row ("make another typeface over the embedded font", timePerCall (21, []
    {
        ShapingTypeface::create (VornOrvelResources::VornOrvelSans_ttf, (size_t) VornOrvelResources::VornOrvelSans_ttfSize);
    }));

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
    auto& shaping = dynamic_cast<ShapingTypeface&> (*typeface);

    const juce::String latin = "Generate chord banks";
    const auto hindi = utf8 ("नया कॉर्ड बैंक बनाएँ");
    jassert (latin.length() == 20 && hindi.length() == 20);

    const juce::Font font (16.0f);
    const juce::Font juceFont = juce::Font (juce::Typeface::createSystemTypefaceFor (VornOrvelResources::VornOrvelSans_ttf,
                                                                                     (size_t) VornOrvelResources::VornOrvelSans_ttfSize))
                                    .withHeight (16.0f);

    juce::Image image (juce::Image::ARGB, 240, 30, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);

    // As LookAndFeel_V4::drawLabel draws a label's text.
    const auto drawLabel = [&] (const juce::Font& f, const juce::String& text)
    {
        g.setFont (f);
        g.drawFittedText (text, 4, 2, 232, 26, juce::Justification::centredLeft, 1, 1.0f);
    };

    drawLabel (font, hindi);    // shapes it, once
    const auto shapedBefore = shaping.getShapingCount();
    constexpr int calls = 20000;

    const auto latinDraw = timePerCall (calls, [&] { drawLabel (font, latin); });
    const auto juceLatinDraw = timePerCall (calls, [&] { drawLabel (juceFont, latin); });
    const auto hindiDraw = timePerCall (calls, [&] { drawLabel (font, hindi); });
    const auto latinWidth = timePerCall (calls, [&] { (void) font.getStringWidthFloat (latin); });
    const auto hindiWidth = timePerCall (calls, [&] { (void) font.getStringWidthFloat (hindi); });
    const auto shapedDuring = shaping.getShapingCount() - shapedBefore;

    row ("draw a 20-character Latin label", latinDraw);
    row ("draw the same with JUCE's own typeface", juceLatinDraw);
    row ("draw a 20-character Hindi label", hindiDraw);
    row ("measure the Latin label (Font::getStringWidthFloat)", latinWidth);
    row ("measure the Hindi label (Font::getStringWidthFloat)", hindiWidth);

    // A Hindi text never seen before: shaped, then drawn (glyph outlines already cached).
    int variant = 0;
    const juce::String words[] { utf8 ("नया"), utf8 ("कॉर्ड"), utf8 ("बैंक"), utf8 ("बनाएँ"), utf8 ("सेटिंग्स") };
    row ("draw a Hindi label never drawn before (shaping it)", timePerCall (2100, [&]
    {
        ++variant;
        juce::String text;

        for (int i = 0; i < 4; ++i)
            text << words[(variant >> (i * 3)) % 5] << ' ';

        drawLabel (font, text + juce::String (variant));
    }));

    std::printf ("\nHindi label / Latin label: %.2f (goal: under 4)\n", hindiDraw / latinDraw);
    std::printf ("Texts shaped again while the labels were drawn and measured over and over: %d\n", shapedDuring);
    return 0;
}
