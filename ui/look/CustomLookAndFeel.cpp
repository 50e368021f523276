/*
 * Paints the window's widgets, choosing shapes, colours and icons from each component's ID and
 * properties at the moment of painting. getInstance is the way in: it builds the shared object on
 * first use and checks the default typeface at each call. The constructor fills the colour table
 * and parses the icons, which the button painting then only borrows. Text buttons are painted in
 * two steps, background and then text, and the first can set a colour that the second looks up.
 */
#include "CustomLookAndFeel.h"
#include "LookProperties.h"
#include "ui/text/EmbeddedTypeface.h"
#include "ui/widgets/LabelText.h"

#include "VornOrvelResources.h"

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour darkGrey (0xff4b4b4b);

    // Gives nullptr for data that cannot be parsed, so whoever draws an icon has to check the
    // pointer first.
    std::unique_ptr<juce::Drawable> makeIcon (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    bool isUnderlinedButton (const juce::String& id)
    {
        return id == "resetButton" || id == "viewHistoryButton" || id == "examplePromptsButton";
    }

    // Chosen once per paint in drawDrawableButton, which then switches on it twice: for the face
    // and text colour, and for the layout. A new style needs a case in both.
    enum class IconButtonStyle { noBorder, backButton, filled, filledBlack, filledBlue, outlined };
}
}

//==============================================================================
CustomLookAndFeel* CustomLookAndFeel::getInstance()
{
    static CustomLookAndFeel instance;
    // Also runs right after the constructor has done the same on the first call; the check inside
    // installTypeface keeps the repeat cheap.
    instance.installTypeface();
    return &instance;
}

CustomLookAndFeel::CustomLookAndFeel()
    : backgroundColour (0xff1a1a1a),
      panelColour (0xff3f3f3f),
      greyColour (0xff9f9f9f),
      accentColour (0xfff9cc04),
      blueColour (0xffa9c1ff)
{
    installTypeface();

    // These are fallbacks: a colour set on a component itself wins over this table when the
    // component is asked for it.
    setColour (juce::Slider::rotarySliderFillColourId, accentColour);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    // The leading 80 is the alpha, so the selection is a half transparent blue.
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x800000ff));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff555555));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff555555));
    setColour (juce::TextButton::buttonColourId, accentColour);
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));

    using namespace VornOrvelResources;
    // Parsed here once rather than at each paint, and shared by all buttons that use this look.
    settingsIcon    = FILE_LOCAL::makeIcon (iconsettings_svg,          iconsettings_svgSize);
    starIcon        = FILE_LOCAL::makeIcon (iconstar_svg,              iconstar_svgSize);
    starActiveIcon  = FILE_LOCAL::makeIcon (iconstarblack_svg,         iconstarblack_svgSize);
    libraryIcon     = FILE_LOCAL::makeIcon (iconbookmarkyellow_svg,    iconbookmarkyellow_svgSize);
    closeIcon       = FILE_LOCAL::makeIcon (iconx_svg,                 iconx_svgSize);
    toastCloseIcon  = FILE_LOCAL::makeIcon (iconxblack_svg,            iconxblack_svgSize);
    notesActiveIcon = FILE_LOCAL::makeIcon (iconchordlibraryblack_svg, iconchordlibraryblack_svgSize);
    notesIcon       = FILE_LOCAL::makeIcon (iconchordlibrary_svg,      iconchordlibrary_svgSize);
    backIcon        = FILE_LOCAL::makeIcon (iconarrowleft_svg,         iconarrowleft_svgSize);
    refreshIcon     = FILE_LOCAL::makeIcon (iconreset_svg,             iconreset_svgSize);
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::installTypeface()
{
    // The framework resolves every font that names no typeface through its default
    // look-and-feel, whatever look-and-feel the component uses.
    auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto typeface = getEmbeddedTypeface();

    // Made from a height alone, so it names no typeface and the lookup below answers with the
    // current default.
    static const juce::Font probe (12.0f);

    // Compares typeface objects, not names, and sets the default only when it differs.
    if (defaultLookAndFeel.getTypefaceForFont (probe) != typeface)
        defaultLookAndFeel.setDefaultSansSerifTypeface (typeface);
}

void CustomLookAndFeel::setUpButton (juce::Button& button, const juce::String& text, const juce::String& componentId)
{
    button.setLookAndFeel (getInstance());
    button.setButtonText (text);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // An empty ID leaves the one the button already has.
    if (componentId.isNotEmpty())
        button.setComponentID (componentId);
}

//==============================================================================
void CustomLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool isMouseDown)
{
    // The framework paints first and the thumb below goes over its own, in one grey whatever the
    // mouse does.
    LookAndFeel_V4::drawScrollbar (g, scrollbar, x, y, width, height, isScrollbarVertical,
                                   thumbStartPosition, thumbSize, isMouseOver, isMouseDown);

    // The thumb spans the bar's full thickness and moves along its length: a vertical bar 10 wide
    // with a thumb of 50 starting at 30 gives a 10 by 50 rectangle at y 30.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    g.setColour (FILE_LOCAL::darkGrey);
    g.fillRoundedRectangle (thumb.toFloat(), 5.0f);
}

//==============================================================================
void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                              bool, bool)
{
    const auto& id = button.getComponentID();
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    if (FILE_LOCAL::isUnderlinedButton (id))
    {
        // Grey text with a grey line under it, no fill.
        button.setColour (juce::TextButton::textColourOnId, greyColour);

        if (button.getHeight() > 5)
        {
            g.setColour (greyColour);
            // The line stops 3 pixels short of either side: on a button 100 by 30 it runs from 3
            // to 97 at y 29. Below a width of 6 its length is held at zero.
            g.fillRect (juce::Rectangle<float> (3.0f, height - 1.0f, juce::jmax (width - 6.0f, 0.0f), 1.0f));
        }

        return;
    }

    // The colour passed in and a corner of 16 hold unless an ID below replaces them;
    // "dismissButton" and "startSession" ignore the passed colour.
    auto fill = colour;
    auto corner = 16.0f;

    if (id == "loginButton")        { corner = 25.0f; }
    else if (id == "yesButton")     { corner = 20.0f; }
    else if (id == "dismissButton") { corner = 20.0f; fill = FILE_LOCAL::darkGrey; }
    else if (id == "startSession")  { corner = 16.0f; fill = juce::Colours::black; }

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // Answers the framework's own font queries; drawButtonText sets its sizes itself and does not
    // use this one.
    return juce::Font (20.0f);
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& id = button.getComponentID();

    // The button's own colour, else its parents', else the table's, whatever the toggle state.
    auto colour = button.findColour (juce::TextButton::textColourOnId, true);

    // These two have dark fills from drawButtonBackground, so their text is white whatever colour
    // was looked up.
    if (id == "startSession" || id == "dismissButton")
        colour = juce::Colours::white;

    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setFont (id == "loginButton" ? 24.0f : 19.0f);
    g.setColour (colour);
    g.drawText (button.getButtonText(),
                juce::Rectangle<float> (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight()),
                juce::Justification::centred, true);
}

// Works in three stages: the ID and properties select a style and an icon, the first switch paints
// the face and settles the text colour, and the second measures and places icon and text.
void CustomLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool, bool)
{
    const auto& text = button.getButtonText();
    const auto& id = button.getComponentID();
    const auto& properties = button.getProperties();

    const auto w = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto h = (float) juce::jmax (button.getHeight() - 1, 0);

    // Measured in the font the painting starts with (the framework's default, 14 high);
    // the icon of the plain styles sits after the text as measured here.
    const auto textWidth14 = LabelText::widthOf (g.getCurrentFont(), text);

    const int s = id == "generatedChordsButton" ? 18 : 10;
    const auto iconSize = (float) s;
    // Places the icon half a pixel below the middle: in a button 40 high, h is 39 and an icon of
    // 10 starts at 15.5, its centre at 20.5.
    const auto iconTop = (h - iconSize + 2.0f) / 2.0f;

    // A missing property reads as false or as empty text, so a button without properties falls
    // through to the choices by ID.
    const bool active = properties[LookProperties::active()];
    const auto iconName = properties[LookProperties::iconName()].toString();
    const auto buttonKind = properties[LookProperties::buttonKind()].toString();

    using Style = FILE_LOCAL::IconButtonStyle;
    // What a button keeps when nothing below matches: a yellow outline and no icon.
    auto style = Style::outlined;
    const juce::Drawable* icon = nullptr;

    // The order matters: the kind "text" is tested before the IDs below it and so overrides them,
    // but not "settingsButton".
    if (id == "settingsButton")                  { style = Style::noBorder;   icon = settingsIcon.get(); }
    else if (buttonKind == "text")               { style = Style::noBorder; }
    else if (id == "closeButton")                { style = Style::noBorder;   icon = closeIcon.get(); }
    else if (id == "backButton")                 { style = Style::backButton; icon = backIcon.get(); }
    else if (id == "closeButtonToast")           { style = Style::noBorder;   icon = toastCloseIcon.get(); }
    else if (id == "favoriteButton")             { style = Style::filled;     icon = active ? starActiveIcon.get() : starIcon.get(); }
    else if (id == "chordLibraryButton")         { style = Style::outlined;   icon = libraryIcon.get(); }
    else if (id == "generatedChordsButton")      { style = active ? Style::filledBlue : Style::filledBlack;
                                                   icon = active ? notesActiveIcon.get() : notesIcon.get(); }

    // Comes after the chain so that it replaces whatever icon was chosen there, in any style.
    if (iconName == "refresh")
        icon = refreshIcon.get();

    const juce::Rectangle<float> face (0.5f, 0.5f, w, h);
    juce::Colour textColour;

    switch (style)
    {
        case Style::noBorder:
        case Style::backButton:
            // Stays in force for the back button's label; the borderless layout sets 17 before it
            // draws.
            g.setFont (19.0f);
            textColour = juce::Colours::white;
            break;

        case Style::filled:
            g.setColour (active ? accentColour : FILE_LOCAL::darkGrey);
            g.fillRoundedRectangle (face, 6.0f);
            textColour = active ? juce::Colours::black : juce::Colours::white;
            break;

        case Style::filledBlack:
            g.setColour (juce::Colours::black);
            g.fillRoundedRectangle (face, 12.0f);
            g.setColour (greyColour);
            g.drawRoundedRectangle (face, 12.0f, 1.0f);
            textColour = blueColour;
            break;

        case Style::filledBlue:
            g.setColour (blueColour);
            g.fillRoundedRectangle (face, 12.0f);
            textColour = juce::Colours::black;
            break;

        case Style::outlined:
            g.setColour (accentColour);
            g.drawRoundedRectangle (face, 12.0f, 1.0f);
            textColour = accentColour;
            break;
    }

    // The least room between the text and an icon placed after it.
    constexpr float iconGap = 4.0f;

    const auto drawIcon = [&] (float x)
    {
        if (icon != nullptr)
            icon->drawWithin (g, { x, iconTop, iconSize, iconSize }, juce::RectanglePlacement::centred, 1.0f);
    };

    const auto drawLabel = [&] (juce::Rectangle<float> area)
    {
        // The colour is set just before the text, as painting the face and the icon may have left
        // another one.
        g.setColour (textColour);
        g.drawText (text, area, juce::Justification::centredLeft, true);
    };

    switch (style)
    {
        case Style::filled:
        {
            // Icon and text, 5 apart, centred as one group.
            g.setFont (19.0f);
            const auto t = LabelText::widthOf (g.getCurrentFont(), text);
            // For a button 100 wide, w is 99; with text 55 wide and an icon of 10 the group is 70,
            // so the icon starts at 50 - 35 = 15 and the text at 30, ending at 85 with 15 left on
            // either side.
            const auto x = (int) (w / 2.0f + 0.5f - (float) ((t + 5 + s) / 2));
            const auto textX = (float) (x + 5 + s);
            drawIcon ((float) x);
            // The text area ends at the face's right edge, 99.5 in that example; the lower bound
            // keeps its width from going negative when the text starts beyond it.
            drawLabel ({ textX, 0.5f, juce::jmax (w + 0.5f - textX, 0.0f), h });
            break;
        }

        case Style::filledBlack:
        case Style::filledBlue:
        {
            g.setFont (20.0f);
            const auto t = LabelText::widthOf (g.getCurrentFont(), text);
            // Here the halving is done in floating point and the start is then cut to a whole
            // pixel: with w 199, text 60 and an icon of 18, 100 - 41.5 = 58.5 becomes 58, and the
            // text starts at 81.
            const auto x = (int) (w / 2.0f + 0.5f - (float) (t + 5 + s) / 2.0f);
            const auto textX = (float) (x + 5 + s);
            drawIcon ((float) x);
            drawLabel ({ textX, 0.5f, juce::jmax (w + 0.5f - textX, 0.0f), h });
            break;
        }

        case Style::backButton:
            // Fixed places: the icon covers 5 to 15 and the label starts at 22.5, whatever the
            // text's length.
            drawIcon (5.0f);
            drawLabel ({ 22.5f, 0.5f, w, h });
            break;

        case Style::noBorder:
        case Style::outlined:
        {
            g.setFont (17.0f);
            auto iconX = (float) (textWidth14 + 23);

            if (icon != nullptr && text.isNotEmpty())
            {
                // The icon's place comes from the 14-pixel measure while the text is
                // drawn at 17: where the longer text would run under the icon, the icon
                // moves along to just after it, staying inside the button, and the text
                // is squeezed into what is left before the icon.
                const auto textEnd = 8.5f + (float) LabelText::widthOf (g.getCurrentFont(), text);
                // With a 14-pixel measure of 60, text 73 wide at 17 and w 119, the icon would
                // start at 83, but the text ends at 81.5, so it moves to 85.5. The outer maximum
                // means the icon is never placed left of its measured position.
                iconX = juce::jmax (iconX, juce::jmin (textEnd + iconGap, w - iconSize - iconGap));
                drawIcon (iconX);
                juce::GlyphArrangement glyphs;
                // Takes one line at most and narrows the glyphs down to 80 percent of their width
                // before shortening the text. In the example above the room is 85.5 - 4 - 8.5 =
                // 73, just what the text needs.
                glyphs.addFittedText (g.getCurrentFont(), text, 8.5f, -0.5f, juce::jmax (iconX - iconGap - 8.5f, 0.0f), h,
                                      juce::Justification::centredLeft, 1, 0.8f);
                g.setColour (textColour);
                glyphs.draw (g);
                break;
            }

            // Reached only when the icon or the text is missing, so the two cannot overlap and no
            // squeezing is needed.
            drawIcon (iconX);
            drawLabel ({ 8.5f, -0.5f, w, h });
            break;
        }
    }
}

//==============================================================================
void CustomLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Only the three IDs named here are filled; for any other editor nothing is painted behind the
    // text.
    const auto& id = editor.getComponentID();

    if (id == "userPrompt")
    {
        g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
    }
    else if (id == "emailEditor" || id == "passwordEditor")
    {
        // Uses the palette directly, so a background colour set on a login editor has no effect.
        g.setColour (panelColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    }
}

void CustomLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto& id = editor.getComponentID();

    if (id == "userPrompt")
    {
        juce::Colour outline;

        // Disabled is tested before focus, and the hint belongs to the last branch, so it shows
        // only in an enabled, empty editor without focus.
        if (! editor.isEnabled())
        {
            outline = editor.findColour (juce::TextEditor::outlineColourId).withMultipliedAlpha (0.5f);
        }
        else if (editor.hasKeyboardFocus (true))
        {
            outline = editor.findColour (juce::TextEditor::focusedOutlineColourId);
        }
        else
        {
            outline = editor.findColour (juce::TextEditor::outlineColourId);

            if (editor.isEmpty())
            {
                // The hint sits where the first typed character goes.
                g.setFont (editor.getFont());
                g.setColour (editor.findColour (juce::TextEditor::textColourId).withMultipliedAlpha (0.5f));
                g.drawText (TRANS ("Type something"), juce::Rectangle<int> (10, 10, width - 10, height - 10),
                            juce::Justification::topLeft, true);
            }
        }

        // Set after the hint, which leaves its own colour in the graphics context.
        g.setColour (outline);
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 1.0f);
    }
    else if (id == "emailEditor" || id == "passwordEditor")
    {
        g.setColour (juce::Colour (0xff808080));
        g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 5.0f, 1.0f);
    }
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (panelColour);

    // A whole pixel of white along each edge, inside the menu: a line stroked along the
    // edge itself would put half of its width outside and show grey.
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return juce::Font (20.0f);
}

//==============================================================================
void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The knob's outer radius, taken from the shorter side with a margin of 4: an 80 by 80 area
    // gives 36, with the centre at 40, 40.
    const auto r = (float) juce::jmin (width / 2, height / 2) - 4.0f;
    const auto cx = (float) x + (float) width * 0.5f;
    const auto cy = (float) y + (float) height * 0.5f;
    // Maps the position, 0 to 1, linearly onto the sweep: from 4 to 8 radians, a position of 0.25
    // gives 5.
    const auto toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // The disc with its ring.
    const juce::Rectangle<float> disc (cx - r + 6.0f, cy - r + 6.0f, 2.0f * r - 12.0f, 2.0f * r - 12.0f);
    g.setColour (FILE_LOCAL::darkGrey);
    g.fillEllipse (disc);
    g.setColour (greyColour);
    g.drawEllipse (disc, 1.0f);

    // The track and the value arc; both half transparent while disabled.
    const auto lineWidth = 0.1f * r;
    // The stroke is centred on its path, so half of its width is taken off to make its outer edge
    // land on r: with r 36 the line is 3.6 wide and runs at 34.2.
    const auto arcRadius = r - lineWidth / 2.0f;
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::uint8 arcAlpha = slider.isEnabled() ? 0xff : 0x80;

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (FILE_LOCAL::darkGrey.withAlpha (arcAlpha));
    g.strokePath (track, stroke);

    juce::Path value;
    // Same centre, radius and start as the track and painted after it, so it covers the track up
    // to the current value.
    value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, toAngle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId).withAlpha (arcAlpha));
    g.strokePath (value, stroke);

    // The pointer: a thin bar from inside the disc towards the value, its outer end
    // r - 10 from the centre.
    juce::Path pointer;
    // Built pointing straight up from the origin, the direction of angle zero for the arcs too.
    // With r 36 it reaches from 26 to about 15.7 above the centre.
    pointer.addRectangle (-1.0f, -(r - 10.0f), 2.0f, 0.3f * arcRadius);
    // Turned first, while its pivot is still the origin, and then moved to the knob's centre; the
    // other order would swing it around the component's corner.
    pointer.applyTransform (juce::AffineTransform::rotation (toAngle).translated (cx, cy));
    g.setColour (accentColour);
    g.fillPath (pointer);
}

//==============================================================================
// The framework's label, less its outline when that is transparent: drawn anyway, the
// outline costs as much as a filled rectangle and shows nothing.
void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A label being edited, or one with a visible outline, goes to the framework; only the plain
    // case takes the shorter path below.
    if (label.isBeingEdited() || ! label.findColour (juce::Label::outlineColourId).isTransparent())
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    // Allows as many lines as fit whole, but at least one: an area 50 high with a font 20 high
    // takes two.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
}

//==============================================================================
void CustomLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String&,
                                                   const juce::Justification&, juce::GroupComponent& group)
{
    // The title is never drawn.
    const bool filled = group.getProperties()[LookProperties::groupType()].toString() == "filledGroup";

    // The outline and the rounded corners lie within 10 pixels of the edge; inside, a
    // filled group is one colour throughout. An area repainted wholly inside (a label on
    // the group changed) is filled as it is: the shapes, cut at its edge, would leave the
    // edge's pixels a shade off what the whole group shows.
    if (juce::Rectangle<int> (width, height).reduced (10).contains (g.getClipBounds()))
    {
        if (filled)
            g.fillAll (backgroundColour);

        return;
    }

    // Only a colour set on this very group counts; otherwise the grey is used, not the colour
    // table's entry.
    const auto outline = group.isColourSpecified (juce::GroupComponent::outlineColourId)
                             ? group.findColour (juce::GroupComponent::outlineColourId)
                             : FILE_LOCAL::darkGrey;

    g.setColour (outline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 10.0f, 1.0f);

    if (filled)
    {
        g.setColour (backgroundColour);
        // Starts one pixel in, where the outline ends, so the fill leaves the line along the edges
        // visible.
        g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 10.0f);
    }
}
