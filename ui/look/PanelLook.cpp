/*
 * Paints a rounded panel in one of four styles. A lookup gives the corner, fill and outline, and
 * the painter fills through a clip before drawing the outline over the edge.
 */
#include "PanelLook.h"

namespace
{
namespace FILE_LOCAL
{
    struct Style
    {
        float corner;
        juce::Colour fill;
        juce::Colour outline;
    };

    Style styleOf (PanelLook look)
    {
        switch (look)
        {
            case PanelLook::black:   return { 20.0f, juce::Colour (0xff000000), juce::Colour (0xff9f9f9f) };
            case PanelLook::history: return { 20.0f, juce::Colour (0xff000000), juce::Colour (0xff555555) };
            case PanelLook::grey:    return { 20.0f, juce::Colour (0xff3f3f3f), juce::Colour (0xff9f9f9f) };
            case PanelLook::slate:   break;
        }

        return { 10.0f, juce::Colour (0xff1a1a1a), juce::Colour (0xff4b4b4b) };
    }
}
}

void paintPanel (juce::Graphics& g, PanelLook look, int width, int height)
{
    const auto style = FILE_LOCAL::styleOf (look);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels: a width of 100 spans 0.5
    // to 99.5. A zero size stays at 0 instead of going negative.
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0));

    juce::Path shape;
    shape.addRoundedRectangle (r, style.corner);

    if (look == PanelLook::slate)
    {
        g.reduceClipRegion (shape);
        g.fillAll (style.fill);
    }
    else
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        g.fillAll (style.fill);
    }

    g.setColour (style.outline);
    g.drawRoundedRectangle (r, style.corner, 1.0f);
}
