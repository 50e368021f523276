#pragma once

#include "PopupComponent.h"

#include <functional>
#include <memory>

class VornorvelAudioProcessor;

// Lays a popup over a whole page: dims the page, centres one popup panel on itself and
// adds a close button. Its owner shows it (showPopup, then adds it to the page with the
// page's bounds) and takes it off the page again in onClose; the overlay and its popup
// stay alive meanwhile. Every showing builds a fresh popup.
//
// While it covers a page it holds the keyboard focus, so that nothing underneath takes
// keys (a Return in the modify line would send a second request under the generating
// notice); taken off the page, it hands the focus back to the component that had it.
// Nothing in a popup keeps the focus either: a click on the popup gives it to the popup's
// first button, which would fire on Return, and the overlay takes it back at once. So
// the keys act the same however the window came to the front, and a popup's buttons fire
// only when clicked.
// Shown while its window is in the background, it cannot take the focus without taking
// the display's focus from the window the user works in. When the display's focus comes
// back, the window hands the keys to the component it remembers, under the overlay, and
// the overlay takes them from there at once (pageFocusChanged); whenever the focus comes
// into the overlay, the window is made to remember what holds it there. The framework
// can also miss the display's focus going and coming back (it checks the focus again
// when it handles each event, which may be later), and go on sending keys to the
// component it holds as focused: the overlay watches that component's keys until it has
// the focus itself, takes the focus as the first one comes and hands the key on as the
// framework would have sent it to the overlay.
class OverlayComponent : public juce::Component
{
public:
    explicit OverlayComponent (VornorvelAudioProcessor& processor);
    ~OverlayComponent() override;

    // Replaces the popup by a new one for p, renders the close button and lays out.
    void showPopup (Popup p);

    // The size of the popup panel for p; empty for a value that has no popup.
    static juce::Rectangle<int> popupSize (Popup p);

    // For the focusOfChildComponentChanged of a page that shows overlays, which the
    // framework calls whenever the keyboard focus enters the page or leaves it: every
    // overlay covering the page, from the lowest to the topmost, takes the focus from a
    // component underneath it. (The framework's focus-change listeners hear of a change
    // only in a later message, after the keys that came together with the display's
    // focus have been handled.)
    static void pageFocusChanged (juce::Component& page);

    // Whether a popup shows over c: an overlay covers a page that holds c.
    static bool isUnderPopup (const juce::Component& c);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // Set by the owner; called by the close button and by every popup's own dismissing
    // control.
    std::function<void()> onClose;

    // The value last shown; 0 until then.
    Popup popup = Popup (0);

    VornorvelAudioProcessor& processor;

    // The popup panel now shown; none until the first showing.
    std::unique_ptr<PopupComponent> content;

    juce::DrawableButton closeButton;

protected:
    void parentHierarchyChanged() override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

private:
    void renderCloseButton();
    std::unique_ptr<PopupComponent> createPopup (Popup p);

    void takeFocus();
    void giveFocusBack();
    void holdKeys();
    void watchKeysOf (juce::Component*);
    void stopWatchingKeys();

    // Hears the keys of the component underneath that may still get them (see above).
    struct KeysUnderneath : juce::KeyListener
    {
        explicit KeysUnderneath (OverlayComponent& o) : overlay (o) {}
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        OverlayComponent& overlay;
    };

    KeysUnderneath keysUnderneath { *this };

    // Hears the clicks inside the overlay, once the framework has moved the focus for them.
    // A click that gives the focus to another component than the one clicked (the
    // panel's first button, for a click on the panel) loses it at once; the component
    // clicked keeps it until it is let go (the framework asks a button that loses the
    // focus whether it is still pressed, which it judges from where the pointer is).
    struct ClicksInside : juce::MouseListener
    {
        explicit ClicksInside (OverlayComponent& o) : overlay (o) {}
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        OverlayComponent& overlay;
    };

    ClicksInside clicksInside { *this };
    juce::Component::SafePointer<juce::Component> keysWatched;

    // Whether c lies on the page this overlay covers, underneath it.
    bool covers (const juce::Component* c) const;

    // The component that had the focus when the overlay took it, and the page it covers.
    juce::WeakReference<juce::Component> focusBefore, page;
    bool hadFocusWhenTakenOff = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayComponent)
};
