/*
 * Opens a plug-in's editor in a real desktop window and judges it by the pixels the X server
 * shows, with two memory readings for leak checks. waitForPicture() turns the message loop and
 * takes a screenshot() on each turn, which finds the window's place on the screen and has
 * grabScreen() copy that part of the root window. Whatever covers the window is therefore in the
 * picture too.
 */
#include "HostEditorWindow.h"
#include "support/TestEnvironment.h"
#include "support/TextPictures.h"
#include "ui/support/DisplayErrors.h"

#include <malloc.h>
#include <unistd.h>

// Xlib's macros (None, Bool, Status...) clash with JUCE's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support
{

namespace
{
    // Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff gives 0. A zero mask gives
    // 0 instead of looping for ever.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;

        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }

        return shift;
    }
}

// An empty area means the whole screen. The picture can be smaller than the area asked for, and is
// null without a display, off the screen or when the server gives no image.
juce::Image grabScreen (juce::Rectangle<int> area)
{
    auto* display = lookingDisplay();

    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    XSync (display, False);
    XWindowAttributes rootAttributes {};
    XGetWindowAttributes (display, root, &rootAttributes);
    const juce::Rectangle<int> screen (rootAttributes.width, rootAttributes.height);
    // XGetImage fails on a rectangle that reaches past the screen, so it is clipped first: 200
    // pixels from x 900 on a 1024 wide screen become 124.
    area = area.isEmpty() ? screen : area.getIntersection (screen);
    juce::Image image;

    if (! area.isEmpty())
    {
        if (auto* xImage = XGetImage (display, root, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                      (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
        {
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto rs = shiftOf (xImage->red_mask), gs = shiftOf (xImage->green_mask), bs = shiftOf (xImage->blue_mask);

            for (int py = 0; py < area.getHeight(); ++py)
            {
                for (int px = 0; px < area.getWidth(); ++px)
                {
                    const auto p = XGetPixel (xImage, px, py);
                    // With eight-bit masks, pixel 0x3f80ff splits into 0x3f, 0x80 and 0xff.
                    pixels.setPixelColour (px, py, juce::Colour ((juce::uint8) ((p & xImage->red_mask) >> rs),
                                                                 (juce::uint8) ((p & xImage->green_mask) >> gs),
                                                                 (juce::uint8) ((p & xImage->blue_mask) >> bs)));
                }
            }

            XDestroyImage (xImage);
        }
    }

    return image;
}

// Without an editor the window never reaches the desktop: windowId() is then 0 and screenshot()
// null.
HostEditorWindow::HostEditorWindow (juce::AudioPluginInstance& pluginInstance, juce::Point<int> position)
    : instance (pluginInstance)
{
    editor.reset (instance.createEditorIfNeeded());

    if (editor == nullptr)
        return;

    window.addAndMakeVisible (*editor);
    window.setBounds (position.x, position.y, editor->getWidth(), editor->getHeight());
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    window.toFront (true);

    // The plug-in's view is attached once the window shows; it may size itself then.
    pumpPostedMessages();
    window.setSize (editor->getWidth(), editor->getHeight());
}

// The editor is deleted before its parent window leaves the desktop, and the plug-in instance must
// outlive both.
HostEditorWindow::~HostEditorWindow()
{
    if (editor != nullptr)
        window.removeChildComponent (editor.get());

    editor.reset();
    window.removeFromDesktop();
    pumpPostedMessages();
}

unsigned long HostEditorWindow::windowId() const
{
    auto* peer = window.getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

// The editor lies at the window's top left: with the window at (440, 280), point (371, 590) is
// (811, 870) on the screen.
juce::Point<int> HostEditorWindow::onScreen (juce::Point<int> editorPoint) const
{
    return window.getScreenPosition() + editorPoint;
}

void HostEditorWindow::hide()
{
    window.setVisible (false);
}

void HostEditorWindow::show()
{
    window.setVisible (true);
}

juce::Image HostEditorWindow::screenshot() const
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return {};

    auto* display = lookingDisplay();

    if (display == nullptr)
        return {};

    // The screen's pixels where the window lies: the plug-in's own window, embedded in
    // it, included.
    const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    int x = 0, y = 0;
    ::Window child = 0;
    XWindowAttributes attributes {};
    juce::Rectangle<int> area;

    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the position is translated to the root. If either call fails the area stays empty.
    if (XGetWindowAttributes (display, handle, &attributes) != 0
        && XTranslateCoordinates (display, handle, DefaultRootWindow (display), 0, 0, &x, &y, &child) != 0)
        area = { x, y, attributes.width, attributes.height };

    return area.isEmpty() ? juce::Image() : grabScreen (area);
}

// With untilStill, two pictures running must pass the check and be equal. If A fails, B passes, C
// passes but differs and C comes again, the fourth turn ends the wait. On a timeout the result is
// null, even if the last picture passed.
juce::Image HostEditorWindow::waitForPicture (const std::function<bool (const juce::Image&)>& check, bool untilStill)
{
    juce::Image last;
    bool passed = false;

    const bool shown = pumpUntil ([&]
    {
        // A screenshot after each turn of the message loop, which brings what the
        // plug-in draws.
        pumpPostedMessages();
        auto next = screenshot();
        // Compared before last and passed are overwritten, as both still describe the previous
        // turn.
        const bool still = passed && samePixels (next, last);
        last = next;
        passed = last.isValid() && check (last);
        return passed && (still || ! untilStill);
    });

    return shown ? last : juce::Image();
}

size_t heapInUse()
{
    malloc_trim (0);
    return mallinfo2().uordblks;
}

// Freed pages go back to the system first, so they don't count as growth. The second number in
// statm is resident pages: 1000 of 4096 bytes give 4096000. An unreadable file gives 0.
size_t residentMemory()
{
    malloc_trim (0);

    long pages = 0, resident = 0;

    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (f);
    }

    return (size_t) resident * (size_t) sysconf (_SC_PAGESIZE);
}

} // namespace testing_support
