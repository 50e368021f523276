#include "CustomMidiKeyboardComponent.h"
#include "ui/popups/OverlayComponent.h"
#include "ui/window/WindowFocusMemory.h"
#include "core/audio/PluginProcessor.h"

#include <cmath>

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour whiteFace (0xffffffff);
    const juce::Colour blackFace (0xff000000);
    const juce::Colour labelColour (0xff000000);
    const juce::Colour lit (0xff426bff);              // pressed here, held or sounding; plain chord marker
    const juce::Colour lastChord (0xe6a9c1ff);        // the key of the chord played last
    const juce::Colour favouriteMarker (0xfff9cc04);

    constexpr float cornerSize = 4.0f;
    constexpr float shadowDepth = 5.0f;       // the background's shadow along the top
    constexpr float labelHeight = 14.0f;

    // A one-pixel outline as the framework draws it, its four sides filled together, less
    // what lies left or right of the area being painted: the renderer has fewer pixels to
    // go over and nothing to cut away. The sides are cut at whole pixels, which leaves
    // every pixel painted covered as before. The top and bottom sides span the outline's
    // width, so two sides or more are always filled together, as the four are.
    void drawOutline (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto clip = g.getClipBounds().toFloat();
        juce::RectangleList<float> sides;
        const auto top = area.removeFromTop (1.0f);
        const auto bottom = area.removeFromBottom (1.0f);
        const auto left = area.removeFromLeft (1.0f);
        const auto right = area.removeFromRight (1.0f);

        for (const auto& side : { top, bottom, left, right })
        {
            const auto from = juce::jmax (side.getX(), clip.getX());
            const auto to = juce::jmin (side.getRight(), clip.getRight());

            if (from < to)
                sides.addWithoutMerging ({ from, side.getY(), to - from, side.getHeight() });
        }

        if (sides.getNumRectangles() > 1)
            g.fillRectList (sides);
    }

    // Whether an area's edges all lie on whole pixels.
    bool onWholePixels (juce::Rectangle<float> area)
    {
        return area.toNearestInt().toFloat() == area;
    }

    // The area less one pixel on every side.
    juce::Rectangle<float> inset (juce::Rectangle<float> area)
    {
        return { area.getX() + 1.0f, area.getY() + 1.0f,
                 juce::jmax (area.getWidth() - 2.0f, 0.0f), juce::jmax (area.getHeight() - 2.0f, 0.0f) };
    }
}
}

CustomMidiKeyboardComponent::CustomMidiKeyboardComponent (juce::MidiKeyboardState& stateToShow, Orientation keyboardOrientation,
                                                          VornorvelAudioProcessor& p, bool input)
    : juce::MidiKeyboardComponent (stateToShow, keyboardOrientation),
      keyState (stateToShow),
      processor (p),
      isInput (input)
{
    setColour (keySeparatorLineColourId, juce::Colour (0xff000000));

    setColour (whiteNoteColourId, FILE_LOCAL::whiteFace);
    readColours();
    notesUnderMouse.fill (-1);

    auto& player = processor.player;

    if (isInput)
        playerToken = player.triggerKeyEvents.subscribe ([this] (uint8_t key, bool down) { keyAnnounced (key, down); });
    else
        playerToken = player.outputNoteEvents.subscribe ([this] (uint8_t note, bool on) { keyAnnounced (note, on); });

    announcementsLostToken = player.announcementsLost.subscribe ([this] { readPlayerState(); });
}

CustomMidiKeyboardComponent::~CustomMidiKeyboardComponent()
{
    releaseKeysInUse();
}

//==============================================================================
void CustomMidiKeyboardComponent::setChordBank (std::shared_ptr<orvel::ChordBank> bank)
{
    // The player lets go of everything on a change of bank: so does the keyboard.
    if (bank != chordBank)
        releaseKeysInUse();

    chordBank = std::move (bank);
    repaint();
}

void CustomMidiKeyboardComponent::keyAnnounced (uint8_t number, bool on)
{
    number &= 0x7f;

    if (isInput && on && chordBank != nullptr && chordBank->chordForNote (number) != nullptr)
    {
        // Read now: it may already name a later key than the one announced.
        const int last = processor.player.lastTrigger.load();
        setCurrentTriggerNote (last >= 0 ? std::optional<uint8_t> ((uint8_t) last) : std::nullopt);
    }

    setKeyOn (number, on);
}

// Announcements were lost: take the keys held or the notes sounding from the player.
void CustomMidiKeyboardComponent::readPlayerState()
{
    auto& player = processor.player;

    for (int n = 0; n < 128; ++n)
        setKeyOn (n, isInput ? player.isKeyDown ((uint8_t) n) : player.getSoundingCount ((uint8_t) n) > 0);

    if (isInput)
    {
        const int last = player.lastTrigger.load();

        if (last >= 0 && chordBank != nullptr && chordBank->chordForNote ((uint8_t) last) != nullptr)
            setCurrentTriggerNote ((uint8_t) last);
    }
}

void CustomMidiKeyboardComponent::setKeyOn (int note, bool on)
{
    if (keyOn[note] != on)
    {
        keyOn[note] = on;
        repaintKey (note);
    }
}

void CustomMidiKeyboardComponent::setCurrentTriggerNote (std::optional<uint8_t> note)
{
    if (note == currentTriggerNote)
        return;

    if (currentTriggerNote.has_value())
        repaintKey (*currentTriggerNote);

    currentTriggerNote = note;

    if (note.has_value())
        repaintKey (*note);
}

// A key is drawn within its rectangle, over the keys beside it and under the black keys
// on it, which are drawn again with it. A black key's rectangle cuts the white keys beside
// it only where they are drawn as rectangles, on whole pixels.
void CustomMidiKeyboardComponent::repaintKey (int note)
{
    if (getRangeStart() <= note && note <= getRangeEnd())
    {
        repaint (keyPixels[(size_t) note]);
        repaintBlackKeysBeside (note);
    }
}

// The renderer draws a shape cut by the edge of the area being painted a shade differently
// along that edge than the shape drawn whole. On whole pixels a white key's rectangle ends
// in its outline: a black key's face and outline in opaque black, cut there, show the same
// black over the outline's opaque black whatever the shade (the marks over them are
// rectangles, which cut alike). Lit or held, or in other colours, a black key beside a
// white key is repainted whole with it.
void CustomMidiKeyboardComponent::repaintBlackKeysBeside (int note)
{
    const auto shown = [this] (int n) { return getRangeStart() <= n && n <= getRangeEnd(); };
    const auto blackOnOutline = ! whiteFaces.isEmpty() && colours.separatorLine == FILE_LOCAL::blackFace && colours.blackNote == FILE_LOCAL::blackFace;

    if (! shown (note) || juce::MidiMessage::isMidiNoteBlack (note))
        return;

    for (const auto n : { note - 1, note + 1 })
    {
        if (! shown (n) || ! juce::MidiMessage::isMidiNoteBlack (n))
            continue;

        if (! blackOnOutline || keyOn[n] || keyState.isNoteOnForChannels (getMidiChannelsToDisplay(), n))
            repaint (keyPixels[(size_t) n]);
    }
}

// The framework's keyboard repaints, from its timer, each key pressed or let go here as
// its rectangle alone: this keyboard takes the timer over and repaints them as it
// repaints its keys.
void CustomMidiKeyboardComponent::timerCallback()
{
    const auto channels = getMidiChannelsToDisplay();

    for (int n = getRangeStart(); n <= getRangeEnd(); ++n)
    {
        const auto down = keyState.isNoteOnForChannels (channels, n);

        if (keysDrawnDown[(size_t) n] != down)
        {
            keysDrawnDown[(size_t) n] = down;
            repaintKey (n);
        }
    }
}

// The framework's keyboard lets go of the keys its mouse and computer keys hold when it
// loses the focus.
void CustomMidiKeyboardComponent::releaseKeysInUse()
{
    juce::MidiKeyboardComponent::focusLost (juce::Component::focusChangedDirectly);
}

//==============================================================================
// The framework hands a typed key's change of state to the component it holds as focused,
// before the key itself: under a popup (which takes the keys as the first one comes), the
// keyboard plays none and lets go of what it holds.
bool CustomMidiKeyboardComponent::keyStateChanged (bool isKeyDown)
{
    if (OverlayComponent::isUnderPopup (*this))
    {
        releaseKeysInUse();
        return false;
    }

    return juce::MidiKeyboardComponent::keyStateChanged (isKeyDown);
}

void CustomMidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! mouseInputEnabled)
        return;

    // The click gave this keyboard the focus: the window remembers it before the key
    // sounds, since remembering takes the focus away for a moment, which lets go of the
    // keys held.
    WindowFocusMemory::remember (*this);
    juce::MidiKeyboardComponent::mouseDown (e);
    followMouse (e);
}

void CustomMidiKeyboardComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! mouseInputEnabled)
        return;

    // Dragged off the keys: the key under the mouse is let go, as when the mouse leaves
    // without a button down. Coming back onto a key plays it.
    if (getNoteAndVelocityAtPosition (e.position).note < 0)
        juce::MidiKeyboardComponent::mouseExit (e);
    else
        juce::MidiKeyboardComponent::mouseDrag (e);

    followMouse (e);
}

void CustomMidiKeyboardComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseUp (e);
    followMouse (e);
}

void CustomMidiKeyboardComponent::mouseMove (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseMove (e);
    followMouse (e);
}

void CustomMidiKeyboardComponent::mouseEnter (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseEnter (e);
    followMouse (e);
}

void CustomMidiKeyboardComponent::mouseExit (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseExit (e);
    followMouse (e);
}

// The framework's keyboard repaints the key a mouse comes to and the one it leaves as
// their rectangles alone: the black keys beside them are repainted with them.
void CustomMidiKeyboardComponent::followMouse (const juce::MouseEvent& e)
{
    auto& last = notesUnderMouse[(size_t) e.source.getIndex() % notesUnderMouse.size()];
    const auto note = getNoteAndVelocityAtPosition (e.position).note;

    if (note != last)
    {
        repaintBlackKeysBeside (last);
        repaintBlackKeysBeside (note);
        last = note;
    }
}

//==============================================================================
juce::String CustomMidiKeyboardComponent::octaveLabel (int midiNoteNumber)
{
    const int octave = midiNoteNumber / 12 - 2;
    return octave >= 0 ? "C" + juce::String (octave) : juce::String (octave);
}

void CustomMidiKeyboardComponent::drawKey (int n, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                           juce::Colour face, juce::Colour outline)
{
    const auto wholePixels = FILE_LOCAL::onWholePixels (area);

    if (keyOn[n & 127])
    {
        g.setColour (FILE_LOCAL::lit);
        g.fillRect (FILE_LOCAL::inset (area));
    }
    else
    {
        const auto colour = isDown ? FILE_LOCAL::lit : face;
        g.setColour (colour);

        // In the colour of the background under its corners, opaque, the face shows the
        // same pixels square, which costs far less than its shape: the corners blend into
        // the background, and the outline covers the bottom row, where the background has
        // its line.
        if (wholePixels && colour == colours.whiteNote && colour.isOpaque() && outline.isOpaque()
            && getOrientation() == horizontalKeyboard && area.getBottom() - FILE_LOCAL::cornerSize >= FILE_LOCAL::shadowDepth)
            g.fillRect (area.toNearestInt());
        else
            fillKeyShape (g, area, wholePixels);
    }

    g.setColour (outline);

    // On whole pixels the outline covers its pixels wholly: its four sides filled as
    // rectangles of whole pixels, which cost far less than the outline as one shape, give
    // the same pixels.
    if (wholePixels)
    {
        auto sides = area.toNearestInt();
        g.fillRect (sides.removeFromTop (1));
        g.fillRect (sides.removeFromBottom (1));
        g.fillRect (sides.removeFromLeft (1));
        g.fillRect (sides.removeFromRight (1));
    }
    else
    {
        FILE_LOCAL::drawOutline (g, area);
    }

    if (chordBank == nullptr || isDown || chordMarkersHidden)
        return;

    if (const auto* chord = chordBank->chordForNote ((uint8_t) (n & 127)))
        drawChordMarker (g, area, currentTriggerNote.has_value() && *currentTriggerNote == n, chord->favorited);
}

// The key's shape: square at the top, its bottom corners rounded. On whole pixels, the
// part above the corners covers its pixels wholly: filled as a rectangle, which costs far
// less than a shape, and the corners' strip as the same curves the whole shape has there.
// Each row of pixels is covered as by the whole shape, so the pixels are the same.
void CustomMidiKeyboardComponent::fillKeyShape (juce::Graphics& g, juce::Rectangle<float> area, bool wholePixels)
{
    // As the framework's rounded rectangle takes them.
    const auto csx = juce::jmin (FILE_LOCAL::cornerSize, area.getWidth() * 0.5f);
    const auto csy = juce::jmin (FILE_LOCAL::cornerSize, area.getHeight() * 0.5f);
    const auto x = area.getX(), x2 = area.getRight(), y2 = area.getBottom();
    const auto stripTop = y2 - csy;

    juce::Path shape;

    if (! wholePixels || stripTop != std::floor (stripTop))
    {
        shape.addRoundedRectangle (x, area.getY(), area.getWidth(), area.getHeight(), FILE_LOCAL::cornerSize, FILE_LOCAL::cornerSize,
                                   false, false, true, true);
        g.fillPath (shape);
        return;
    }

    g.fillRect (area.withBottom (stripTop).toNearestInt());
    shape.startNewSubPath (x2, stripTop);
    shape.cubicTo (x2, y2 - csy * 0.45f, x2 - csx * 0.45f, y2, x2 - csx, y2);
    shape.lineTo (x + csx, y2);
    shape.cubicTo (x + csx * 0.45f, y2, x, y2 - csy * 0.45f, x, stripTop);
    shape.closeSubPath();
    g.fillPath (shape);
}

void CustomMidiKeyboardComponent::drawChordMarker (juce::Graphics& g, juce::Rectangle<float> area, bool current, bool favourite)
{
    if (current)
    {
        g.setColour (FILE_LOCAL::lastChord);
        g.fillRect (FILE_LOCAL::inset (area));
    }

    const float strip = juce::jmin (area.getHeight(), 8.0f);
    g.setColour (favourite ? FILE_LOCAL::favouriteMarker : FILE_LOCAL::lit);
    g.fillRect (juce::Rectangle<float> (area.getX() + 1.0f, area.getBottom() - strip + 1.0f,
                                        juce::jmax (area.getWidth() - 2.0f, 0.0f), juce::jmax (strip - 2.0f, 0.0f)));
}

// The framework's keyboard draws every key at each paint, looking its colours up by name
// for each one; a key repainted alone would cost as much as the whole keyboard. This draws
// the same keys in the same order, but only those in the area being painted: everything
// a key shows lies within its rectangle. The colours are read once, when they change.
void CustomMidiKeyboardComponent::paint (juce::Graphics& g)
{
    {
        // Opaque faces and outlines hide the background wholly.
        const juce::Graphics::ScopedSaveState besideFaces (g);

        if (colours.separatorLine.isOpaque())
            g.excludeClipRegion (whiteFaces);

        drawBackground (g);
    }

    const auto channels = getMidiChannelsToDisplay();
    const auto clipBounds = g.getClipBounds();

    // Each octave's white keys, then its black keys over them.
    for (int octave = 0; octave < 128; octave += 12)
    {
        if (! clipBounds.intersects (octavePixels[(size_t) octave / 12]))
            continue;

        for (const bool black : { false, true })
        {
            for (int n = octave; n < juce::jmin (octave + 12, 128); ++n)
            {
                if (juce::MidiMessage::isMidiNoteBlack (n) != black || n < getRangeStart() || n > getRangeEnd())
                    continue;

                const auto area = keyAreas[(size_t) n];
                const auto container = keyPixels[(size_t) n];

                if (! clipBounds.intersects (container) || ! g.clipRegionIntersects (container))
                    continue;

                // The renderer clips each shape to the area being painted, at a cost that
                // grows with the rectangles in it: clipped to the key, there are few.
                const juce::Graphics::ScopedSaveState keyOnly (g);
                g.reduceClipRegion (container);
                const bool isDown = keyState.isNoteOnForChannels (channels, n);

                if (black)
                    drawBlackNote (n, g, area, isDown, false, colours.blackNote);
                else
                    drawWhiteNote (n, g, area, isDown, false, colours.separatorLine, FILE_LOCAL::labelColour);
            }
        }
    }
}

// What the framework's keyboard draws under a horizontal keyboard's keys: its white, a
// shadow along the top and a line along the bottom.
void CustomMidiKeyboardComponent::drawBackground (juce::Graphics& g)
{
    if (getOrientation() != horizontalKeyboard)
    {
        juce::KeyboardComponentBase& keyboard = *this;
        keyboard.drawKeyboardBackground (g, getLocalBounds().toFloat());
        return;
    }

    g.fillAll (colours.whiteNote);

    const auto keyboardWidth = getRectangleForKey (getRangeEnd()).getRight();

    if (! colours.shadow.isTransparent())
    {
        g.setGradientFill ({ colours.shadow, {}, colours.shadow.withAlpha (0.0f), { 0.0f, FILE_LOCAL::shadowDepth }, false });
        g.fillRect (0.0f, 0.0f, keyboardWidth, FILE_LOCAL::shadowDepth);
    }

    if (! colours.separatorLine.isTransparent())
    {
        g.setColour (colours.separatorLine);
        g.fillRect (0.0f, (float) getHeight() - 1.0f, keyboardWidth, 1.0f);
    }
}

// The background covers every pixel of the keyboard in its white: when that is solid,
// nothing behind the keyboard needs painting.
void CustomMidiKeyboardComponent::readColours()
{
    colours = { findColour (whiteNoteColourId), findColour (shadowColourId),
                findColour (keySeparatorLineColourId), findColour (blackNoteColourId) };
    setOpaque (colours.whiteNote.isOpaque());
}

void CustomMidiKeyboardComponent::colourChanged()
{
    readColours();
    juce::MidiKeyboardComponent::colourChanged();
}

void CustomMidiKeyboardComponent::lookAndFeelChanged()
{
    readColours();
    juce::MidiKeyboardComponent::lookAndFeelChanged();
}

void CustomMidiKeyboardComponent::parentHierarchyChanged()
{
    readColours();
    juce::MidiKeyboardComponent::parentHierarchyChanged();
}

// Every change of the keys' geometry (size, range, key width, scrolling) lays the keyboard
// out again.
void CustomMidiKeyboardComponent::resized()
{
    juce::MidiKeyboardComponent::resized();

    octavePixels = {};

    for (int n = 0; n < 128; ++n)
    {
        keyAreas[(size_t) n] = getRectangleForKey (n);
        keyPixels[(size_t) n] = keyAreas[(size_t) n].getSmallestIntegerContainer();

        if (getRangeStart() <= n && n <= getRangeEnd())
        {
            auto& octave = octavePixels[(size_t) n / 12];
            octave = octave.isEmpty() ? keyPixels[(size_t) n] : octave.getUnion (keyPixels[(size_t) n]);
        }
    }

    // On whole pixels side by side, the white keys' faces cover everything but the rows
    // of their rounded corners.
    whiteFaces = {};
    std::optional<juce::Rectangle<float>> faces;

    for (int n = getRangeStart(); n <= getRangeEnd() && getOrientation() == horizontalKeyboard; ++n)
    {
        if (juce::MidiMessage::isMidiNoteBlack (n))
            continue;

        const auto key = keyAreas[(size_t) n];

        if (! FILE_LOCAL::onWholePixels (key) || (faces.has_value() && faces->getRight() != key.getX()))
            return;

        faces = faces.has_value() ? faces->getUnion (key) : key;
    }

    if (faces.has_value())
        whiteFaces = faces->withBottom (std::floor (faces->getBottom() - juce::jmin (FILE_LOCAL::cornerSize, faces->getHeight() * 0.5f))).toNearestInt();
}

void CustomMidiKeyboardComponent::drawWhiteNote (int n, juce::Graphics& g, juce::Rectangle<float> area,
                                                 bool isDown, bool, juce::Colour lineColour, juce::Colour)
{
    drawKey (n, g, area, isDown, FILE_LOCAL::whiteFace, lineColour);

    if (n % 12 == 0)
    {
        g.setColour (FILE_LOCAL::labelColour);
        g.setFont (juce::Font (FILE_LOCAL::labelHeight));
        g.drawText (octaveLabel (n),
                    juce::Rectangle<float> (area.getX(), area.getY() + 6.0f, area.getWidth(), juce::jmax (area.getHeight() - 12.0f, 0.0f)),
                    juce::Justification::centredBottom, true);
    }
}

void CustomMidiKeyboardComponent::drawBlackNote (int n, juce::Graphics& g, juce::Rectangle<float> area,
                                                 bool isDown, bool, juce::Colour noteFillColour)
{
    drawKey (n, g, area.withHeight (area.getHeight() * 0.9f), isDown, FILE_LOCAL::blackFace, noteFillColour);
}
