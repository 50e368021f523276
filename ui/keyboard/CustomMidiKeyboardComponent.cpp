#include "CustomMidiKeyboardComponent.h"
#include "DeviceOffset.h"
#include "ui/window/WindowFocusMemory.h"
#include "core/audio/PluginProcessor.h"

#include <cmath>
#include <cstring>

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
// on it, which are drawn again with it.
void CustomMidiKeyboardComponent::repaintKey (int note)
{
    if (getRangeStart() <= note && note <= getRangeEnd())
        repaint (keyAreas[(size_t) note].getSmallestIntegerContainer());
}

// The framework's keyboard lets go of the keys its mouse and computer keys hold when it
// loses the focus.
void CustomMidiKeyboardComponent::releaseKeysInUse()
{
    juce::MidiKeyboardComponent::focusLost (juce::Component::focusChangedDirectly);
}

//==============================================================================
void CustomMidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! mouseInputEnabled)
        return;

    // The click gave this keyboard the focus: the window remembers it before the key
    // sounds, since remembering takes the focus away for a moment, which lets go of the
    // keys held.
    WindowFocusMemory::remember (*this);
    juce::MidiKeyboardComponent::mouseDown (e);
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
        g.setColour (isDown ? FILE_LOCAL::lit : face);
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
        shape.addRoundedRectangle (x, area.getY(), area.getWidth(), area.getHeight(),
                                   FILE_LOCAL::cornerSize, FILE_LOCAL::cornerSize, false, false, true, true);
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
//
// When the white keys sit on whole pixels side by side, each white key's column (the key,
// the black keys' parts over it, the background under its corners) shows only the look of
// the three keys in it. A repaint of keys copies their columns from pictures, each drawn
// once for each look it takes, where it is painted: a picture is drawn as the keyboard
// painted whole in that place draws that column, so its pixels are the same.
void CustomMidiKeyboardComponent::paint (juce::Graphics& g)
{
    const auto clipBounds = g.getClipBounds();
    const auto offset = deviceOffsetOf (g);

    // The keyboard painted whole or nearly (a window opening) is drawn at once: pictures
    // pay off for keys repainted again and again.
    const bool keysOnly = clipBounds.getWidth() * 4 <= getWidth() * 3;

    if (! keysOnly || ! offset.has_value() || columnsArea.isEmpty() || ! columnsArea.contains (clipBounds) || ! isOpaque())
    {
        drawKeys (g);
        return;
    }

    for (int n = getRangeStart(); n <= getRangeEnd(); ++n)
    {
        if (juce::MidiMessage::isMidiNoteBlack (n))
            continue;

        const auto column = columnOf (n);

        if (! clipBounds.intersects (column) || ! g.clipRegionIntersects (column))
            continue;

        if (const auto* picture = columnPicture (n, *offset))
        {
            g.drawImageAt (*picture, column.getX(), column.getY());
        }
        else
        {
            const juce::Graphics::ScopedSaveState columnOnly (g);
            g.reduceClipRegion (column);
            drawKeys (g);
        }
    }
}

void CustomMidiKeyboardComponent::drawKeys (juce::Graphics& g)
{
    drawBackground (g);

    const auto channels = getMidiChannelsToDisplay();
    const auto clipBounds = g.getClipBounds();

    // Each octave's white keys, then its black keys over them.
    for (int octave = 0; octave < 128; octave += 12)
    {
        for (const bool black : { false, true })
        {
            for (int n = octave; n < juce::jmin (octave + 12, 128); ++n)
            {
                if (juce::MidiMessage::isMidiNoteBlack (n) != black || n < getRangeStart() || n > getRangeEnd())
                    continue;

                const auto area = keyAreas[(size_t) n];
                const auto container = area.getSmallestIntegerContainer();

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

const juce::Image* CustomMidiKeyboardComponent::columnPicture (int whiteNote, juce::Point<int> offset)
{
    // A handful of looks and places per column at most in play; the bound only keeps a
    // long session of every possible look from growing without end.
    constexpr size_t mostPictures = 256;

    const auto key = ((uint64_t) whiteNote << 57) | ((uint64_t) columnLook (whiteNote) << 32)
                   | ((uint64_t) (uint16_t) offset.x << 16) | (uint64_t) (uint16_t) offset.y;

    if (const auto found = columnPictures.find (key); found != columnPictures.end())
        return &found->second;

    if (columnPictures.size() >= mostPictures)
        columnPictures.clear();

    // The black keys beside the column are drawn whole: the renderer draws a shape cut by
    // the edge of the area being painted slightly differently along that edge.
    const auto column = columnOf (whiteNote);
    auto drawn = column;

    for (const auto n : { whiteNote - 1, whiteNote + 1 })
        if (getRangeStart() <= n && n <= getRangeEnd() && juce::MidiMessage::isMidiNoteBlack (n))
            drawn = drawn.getUnion (keyAreas[(size_t) n].getSmallestIntegerContainer());

    // A column reaching out of the image painted is drawn there as it is.
    const auto place = column + offset;

    if (column.isEmpty() || place.getX() < 0 || place.getY() < 0)
        return nullptr;

    // Drawn in an image at the place it is painted at, as far as the image reaches.
    const auto reach = (drawn + offset).getBottomRight();

    auto& scratch = columnScratch->image;

    if (scratch.getWidth() < reach.x || scratch.getHeight() < reach.y)
        scratch = juce::Image (juce::Image::ARGB, juce::jmax (reach.x, scratch.getWidth()),
                               juce::jmax (reach.y, scratch.getHeight()), false, juce::SoftwareImageType());

    juce::Image picture (juce::Image::ARGB, column.getWidth(), column.getHeight(), false, juce::SoftwareImageType());

    {
        juce::Graphics g (scratch);
        g.setOrigin (offset);
        g.reduceClipRegion (drawn);
        drawKeys (g);
    }

    const juce::Image::BitmapData from (scratch, place.getX(), place.getY(), place.getWidth(), place.getHeight());
    const juce::Image::BitmapData to (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < place.getHeight(); ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (place.getWidth() * from.pixelStride));

    return &columnPictures.emplace (key, std::move (picture)).first->second;
}

// A white key's column, as far as the keyboard shows it.
juce::Rectangle<int> CustomMidiKeyboardComponent::columnOf (int whiteNote) const
{
    return keyAreas[(size_t) whiteNote].toNearestInt().getIntersection (getLocalBounds());
}

// What a white key's column shows depends on it and the keys beside it: each one's look
// in a byte.
uint32_t CustomMidiKeyboardComponent::columnLook (int whiteNote) const
{
    const auto channels = getMidiChannelsToDisplay();

    const auto keyLook = [&] (int n) -> uint32_t
    {
        if (n < getRangeStart() || n > getRangeEnd())
            return 0x80;

        const auto* chord = chordBank != nullptr ? chordBank->chordForNote ((uint8_t) n) : nullptr;

        return (keyOn[n] ? 0x01u : 0u)
             | (keyState.isNoteOnForChannels (channels, n) ? 0x02u : 0u)
             | (currentTriggerNote.has_value() && *currentTriggerNote == n ? 0x04u : 0u)
             | (chord != nullptr ? 0x08u : 0u)
             | (chord != nullptr && chord->favorited ? 0x10u : 0u);
    };

    return keyLook (whiteNote - 1) | (keyLook (whiteNote) << 8) | (keyLook (whiteNote + 1) << 16)
         | (chordMarkersHidden ? 1u << 24 : 0u);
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
        g.setGradientFill ({ colours.shadow, {}, colours.shadow.withAlpha (0.0f), { 0.0f, 5.0f }, false });
        g.fillRect (0.0f, 0.0f, keyboardWidth, 5.0f);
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
    columnPictures.clear();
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

    for (int n = 0; n < 128; ++n)
        keyAreas[(size_t) n] = getRectangleForKey (n);

    // The white keys' columns, if every white key sits on whole pixels right after the one
    // before.
    columnsArea = {};
    columnPictures.clear();

    if (getOrientation() != horizontalKeyboard)
        return;

    juce::Rectangle<int> area;
    std::optional<float> lastRight;

    for (int n = getRangeStart(); n <= getRangeEnd(); ++n)
    {
        if (juce::MidiMessage::isMidiNoteBlack (n))
            continue;

        const auto key = keyAreas[(size_t) n];

        if (! FILE_LOCAL::onWholePixels (key) || (lastRight.has_value() && *lastRight != key.getX()))
            return;

        area = lastRight.has_value() ? area.getUnion (key.toNearestInt()) : key.toNearestInt();
        lastRight = key.getRight();
    }

    columnsArea = area;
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
