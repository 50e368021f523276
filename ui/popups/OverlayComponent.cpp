#include "OverlayComponent.h"
#include "ChordInspirationComponent.h"
#include "ui/library/ChordLibrary.h"
#include "ui/look/CustomLookAndFeel.h"
#include "GeneratingComponent.h"
#include "NeedMoreCreditsComponent.h"
#include "NewChordInspirationComponent.h"
#include "UpdateAvailableComponent.h"
#include "ui/library/ViewHistoryComponent.h"
#include "ui/window/DisplayFocus.h"
#include "ui/window/WindowFocusMemory.h"

#include <utility>

namespace
{
namespace FILE_LOCAL
{
    // Whether a component of c's window may take the keyboard focus now without taking
    // the display's focus from another window: that window has the display's focus, and
    // the framework's focus is in it or nowhere. (The framework's focus alone can be
    // stale: it hears of the display's focus going only in a later event.)
    bool focusIsInWindowOf (const juce::Component& c)
    {
        auto* peer = c.getPeer();

        if (peer == nullptr || ! DisplayFocus::isIn (*peer))
            return false;

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused == nullptr || focused->getPeer() == peer;
    }
}
}

OverlayComponent::OverlayComponent (VornorvelAudioProcessor& p)
    : processor (p),
      closeButton (TRANS ("Close"), juce::DrawableButton::ImageFitted)
{
    setWantsKeyboardFocus (true);
    addMouseListener (&clicksInside, true);
}

OverlayComponent::~OverlayComponent()
{
    removeMouseListener (&clicksInside);
    stopWatchingKeys();

    // Going with its owner: the focus goes nowhere rather than to a page half gone.
    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();

    closeButton.setLookAndFeel (nullptr);
}

juce::Rectangle<int> OverlayComponent::popupSize (Popup p)
{
    switch (p)
    {
        case Popup::chordLibrary:        return { 830, 733 };
        case Popup::chordInspiration:    return { ChordInspirationComponent::popupWidth, ChordInspirationComponent::popupHeight };
        case Popup::newChordInspiration: return { NewChordInspirationComponent::popupWidth, NewChordInspirationComponent::popupHeight };
        case Popup::generating:          return { GeneratingComponent::popupWidth, GeneratingComponent::popupHeight };
        case Popup::viewHistory:         return { 680, 560 };
        case Popup::updateAvailable:     return { UpdateAvailableComponent::popupWidth, UpdateAvailableComponent::popupHeight };
        case Popup::needMoreCredits:     return { NeedMoreCreditsComponent::popupWidth, NeedMoreCreditsComponent::popupHeight };
    }

    return {};
}

std::unique_ptr<PopupComponent> OverlayComponent::createPopup (Popup p)
{
    switch (p)
    {
        case Popup::chordLibrary:        return std::make_unique<orvel::ChordLibrary> (processor);
        case Popup::chordInspiration:    return std::make_unique<ChordInspirationComponent>();
        case Popup::newChordInspiration: return std::make_unique<NewChordInspirationComponent>();
        case Popup::generating:          return std::make_unique<GeneratingComponent>();
        case Popup::viewHistory:         return std::make_unique<ViewHistoryComponent> (processor);
        case Popup::updateAvailable:     return std::make_unique<UpdateAvailableComponent>();
        case Popup::needMoreCredits:     return std::make_unique<NeedMoreCreditsComponent>();
    }

    return {};
}

void OverlayComponent::showPopup (Popup p)
{
    popup = p;

    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);

    // The previous popup goes only once the new one stands.
    if (auto fresh = createPopup (p))
    {
        std::swap (content, fresh);
        content->setOnClose ([this]
        {
            if (onClose)
                onClose();
        });
    }

    if (content != nullptr)
        addAndMakeVisible (*content);

    renderCloseButton();
    resized();
}

void OverlayComponent::renderCloseButton()
{
    closeButton.setButtonText (TRANS ("Close"));

    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    if (&closeButton.getLookAndFeel() != customLookAndFeel)
        closeButton.setLookAndFeel (customLookAndFeel);

    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.setComponentID ("closeButton");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    addAndMakeVisible (closeButton);
}

void OverlayComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000));
}

void OverlayComponent::resized()
{
    const auto size = popupSize (popup);

    if (size.isEmpty())
        return;

    const auto width = getWidth();
    const auto height = getHeight();
    const auto cx = (width - size.getWidth()) / 2;
    const auto cy = (height - size.getHeight()) / 2;

    if (content != nullptr)
        content->setBounds (cx, cy, size.getWidth(), size.getHeight());

    // Every popup but the chord library shows the cross alone. The generating notice
    // offers no close button: taking it off while its request runs would leave the page
    // usable for a second request that can only be refused.
    closeButton.setVisible (popup != Popup::generating);

    switch (popup)
    {
        case Popup::chordLibrary:
            closeButton.setBounds (width - 85, 19, 80, 30);
            break;

        case Popup::chordInspiration:
        case Popup::newChordInspiration:
            closeButton.setBounds (cx + 440, cy + 15, 90, 34);
            closeButton.setButtonText ({});
            break;

        case Popup::viewHistory:
            closeButton.setBounds (width - 135, 115, 90, 34);
            closeButton.setButtonText ({});
            break;

        case Popup::updateAvailable:
            closeButton.setBounds (cx + 405, cy + 15, 90, 34);
            closeButton.setButtonText ({});
            break;

        case Popup::needMoreCredits:
            closeButton.setBounds (cx + 420, cy + 15, 90, 34);
            closeButton.setButtonText ({});
            break;

        case Popup::generating:
            break;
    }
}

//==============================================================================
bool OverlayComponent::keyPressed (const juce::KeyPress& key)
{
    // Tab would move the focus on to the page underneath; other keys go on to the host.
    return key.isKeyCode (juce::KeyPress::tabKey);
}

void OverlayComponent::parentHierarchyChanged()
{
    if (getParentComponent() == nullptr)
        giveFocusBack();
    else if (isShowing())
        takeFocus();
}

// Taken off the page with the focus in it, the framework hands the focus to the page's
// first component; giveFocusBack corrects that.
void OverlayComponent::focusLost (FocusChangeType)
{
    if (getParentComponent() == nullptr)
        hadFocusWhenTakenOff = true;
}

void OverlayComponent::focusOfChildComponentChanged (FocusChangeType)
{
    if (getParentComponent() == nullptr)
    {
        if (! hasKeyboardFocus (true))
            hadFocusWhenTakenOff = true;

        return;
    }

    // The focus came into the overlay: taken by the overlay, or given to a popup's first
    // button by the window as the display's focus came back, which the overlay takes from
    // it. The window must hand the keys back to the overlay when the display's focus
    // returns, not to a component underneath that it remembers from before the popup came.
    holdKeys();

    if (hasKeyboardFocus (false))
        WindowFocusMemory::remember (*this);
}

void OverlayComponent::ClicksInside::mouseDown (const juce::MouseEvent& e)
{
    if (getCurrentlyFocusedComponent() != e.eventComponent)
        overlay.holdKeys();
}

void OverlayComponent::ClicksInside::mouseUp (const juce::MouseEvent&)
{
    overlay.holdKeys();
}

void OverlayComponent::holdKeys()
{
    auto* focused = getCurrentlyFocusedComponent();

    if (getParentComponent() != nullptr && focused != this && isParentOf (focused))
        grabKeyboardFocus();
}

void OverlayComponent::pageFocusChanged (juce::Component& page)
{
    // A copy: taking the focus runs the focus callbacks of the components involved.
    const auto children = page.getChildren();

    for (auto* child : children)
        if (auto* overlay = dynamic_cast<OverlayComponent*> (child); overlay != nullptr && overlay->isShowing())
            if (overlay->covers (getCurrentlyFocusedComponent()))
                overlay->takeFocus();
}

bool OverlayComponent::isUnderPopup (const juce::Component& c)
{
    for (auto* page = c.getParentComponent(); page != nullptr; page = page->getParentComponent())
        for (auto* child : page->getChildren())
            if (auto* overlay = dynamic_cast<OverlayComponent*> (child); overlay != nullptr && overlay->isShowing())
                if (overlay->covers (&c))
                    return true;

    return false;
}

bool OverlayComponent::covers (const juce::Component* c) const
{
    auto* parent = getParentComponent();

    if (parent == nullptr || c == nullptr || c == parent || ! parent->isParentOf (c))
        return false;

    while (c->getParentComponent() != parent)
        c = c->getParentComponent();

    return parent->getIndexOfChildComponent (c) < parent->getIndexOfChildComponent (this);
}

void OverlayComponent::takeFocus()
{
    auto* focused = getCurrentlyFocusedComponent();

    if (focused == this || isParentOf (focused))
        return;

    page = getParentComponent();
    hadFocusWhenTakenOff = false;

    if (! FILE_LOCAL::focusIsInWindowOf (*this))
    {
        // The window is in the background: the keys come to the overlay when the display's
        // focus comes back (pageFocusChanged). What they go back to afterwards, and whose
        // keys are watched meanwhile, is the component underneath that the framework still
        // holds as focused (it may not have heard of the display's focus going yet), else
        // the one the window would hand the keys to.
        auto* peer = getPeer();
        auto* remembered = peer != nullptr ? peer->getLastFocusedSubcomponent() : nullptr;
        auto* underneath = page != nullptr && page->isParentOf (focused) ? focused : remembered;
        focusBefore = page != nullptr && page->isParentOf (underneath) ? underneath : nullptr;
        watchKeysOf (focusBefore.get());
        return;
    }

    focusBefore = focused;
    grabKeyboardFocus();

    // The display's focus can leave the window again before the framework hands the keys
    // over; the framework may then miss its coming back.
    if (hasKeyboardFocus (true))
        stopWatchingKeys();
    else
        watchKeysOf (focusBefore.get());
}

void OverlayComponent::watchKeysOf (juce::Component* c)
{
    stopWatchingKeys();
    keysWatched = c;

    if (c != nullptr)
        c->addKeyListener (&keysUnderneath);
}

void OverlayComponent::stopWatchingKeys()
{
    if (auto* c = keysWatched.getComponent())
        c->removeKeyListener (&keysUnderneath);

    keysWatched = nullptr;
}

// A key that reached the component underneath: the display's focus is back in the window.
// The overlay takes the focus and the key goes to it, as the framework sends keys.
bool OverlayComponent::KeysUnderneath::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    overlay.stopWatchingKeys();

    if (! overlay.isShowing())
        return false;

    overlay.takeFocus();

    if (overlay.hasKeyboardFocus (true))
        if (auto* peer = overlay.getPeer())
            peer->handleKeyPress (key);

    return true;
}

void OverlayComponent::giveFocusBack()
{
    stopWatchingKeys();
    const auto wasHeld = std::exchange (hadFocusWhenTakenOff, false);
    auto* before = focusBefore.get();
    auto* formerPage = page.get();
    focusBefore = nullptr;
    page = nullptr;

    if (! wasHeld || before == nullptr || formerPage == nullptr || ! before->isShowing() || ! before->getWantsKeyboardFocus())
        return;

    // Only when the focus is still where the framework put it on the page, or nowhere in
    // this window.
    auto* focused = getCurrentlyFocusedComponent();

    if (focused != nullptr ? ! formerPage->isParentOf (focused) : ! FILE_LOCAL::focusIsInWindowOf (*formerPage))
        return;

    before->grabKeyboardFocus();
    WindowFocusMemory::remember (*before);
}
