#include "WindowFocusMemory.h"

WindowFocusMemory::WindowFocusMemory (juce::Component& windowContent)
    : content (windowContent)
{
    content.addMouseListener (this, true);
}

WindowFocusMemory::~WindowFocusMemory()
{
    content.removeMouseListener (this);
}

void WindowFocusMemory::remember (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr || ! component.hasKeyboardFocus (false) || ! component.isShowing())
        return;

    // When the display's focus returns, the window hands the keyboard focus to the
    // component it remembers if that one still shows and takes the focus; otherwise it
    // leaves the focus where it is.
    auto* remembered = peer->getLastFocusedSubcomponent();

    if (remembered == &component || remembered == &peer->getComponent() || ! remembered->getWantsKeyboardFocus())
        return;

    // The window takes its memory from what holds the focus as it loses it.
    peer->handleFocusLoss();
    peer->handleFocusGain();
}

void WindowFocusMemory::mouseDown (const juce::MouseEvent& e)
{
    // Only the focus the click itself gave: to the clicked component or to the nearest
    // one above it that takes the focus. Whatever else holds the focus now (the first
    // component of the window, which takes it as the window comes to the front) is left
    // to the window's memory.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != nullptr && content.isParentOf (focused)
        && (focused == e.eventComponent || focused->isParentOf (e.eventComponent)))
        remember (*focused);
}
