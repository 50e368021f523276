#pragma once

#include "PopupComponent.h"

#include <functional>
#include <memory>

class VornorvelAudioProcessor;

// Lays a popup over a whole page: dims the page, centres one popup panel on itself and
// adds a close button. Its owner shows it (showPopup, then adds it to the page with the
// page's bounds) and takes it off the page again in onClose; the overlay and its popup
// stay alive meanwhile. Every showing builds a fresh popup.
class OverlayComponent : public juce::Component
{
public:
    explicit OverlayComponent (VornorvelAudioProcessor& processor);
    ~OverlayComponent() override;

    // Replaces the popup by a new one for p, renders the close button and lays out.
    void showPopup (Popup p);

    // The size of the popup panel for p; empty for a value that has no popup.
    static juce::Rectangle<int> popupSize (Popup p);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Set by the owner; called by the close button and by every popup's own dismissing
    // control.
    std::function<void()> onClose;

    // The value last shown; 0 until then.
    Popup popup = Popup (0);

    VornorvelAudioProcessor& processor;

    // The popup panel now shown; none until the first showing.
    std::unique_ptr<PopupComponent> content;

    juce::DrawableButton closeButton;

private:
    void renderCloseButton();
    std::unique_ptr<PopupComponent> createPopup (Popup p);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayComponent)
};
