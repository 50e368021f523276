/*
 * Builds a prompt row and a reply row for each entry of a copied history and stacks them in a
 * scrolling list. The constructor creates the rows; resized measures them, sizes the list, scrolls
 * it and only then places them. A click carries the entry's status and index to rowClicked, which
 * hands the index to the processor and asks to be closed.
 */
#include "ViewHistoryComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PanelLook.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour titleColour (0xfff9cc04);

    constexpr int listWidth = 600;
    constexpr int entryHeight = 80;
    constexpr int promptRowWidth = 390;
    constexpr int rowMargin = 40;          // the rows end this far before the list's right edge
    constexpr int replyRowPadding = 25;
}
}

ViewHistoryComponent::ViewHistoryComponent (VornorvelAudioProcessor& p)
    : processor (p)
{
    // Fonts and measures in the window's typeface, which the look-and-feel installs.
    auto* customLookAndFeel = CustomLookAndFeel::getInstance();

    title.setText (TRANS ("Session history"), juce::dontSendNotification);
    title.setFont (juce::Font (20.0f));
    title.setColour (juce::Label::textColourId, FILE_LOCAL::titleColour);
    addAndMakeVisible (title);

    auto& app = processor.app;
    app.loadSettings();

    std::vector<ChordBankResponse> history;

    {
        // The lock covers only the copy; the rows are built from the copy after it is released.
        const juce::ScopedLock sl (app.listLock);
        history = app.chordBankHistory;
    }

    // A provisional size that resized replaces; its width already counts, as the reply rows below
    // are created 600 - 40 = 560 wide.
    listContent.setBounds (0, 0, FILE_LOCAL::listWidth, FILE_LOCAL::entryHeight * (int) history.size());

    for (size_t i = 0; i < history.size(); ++i)
    {
        const auto& entry = history[i];
        const auto status = entry.statusCode;
        const auto index = (uint64_t) i;
        // Captures plain values, since the copied history is gone once the constructor returns.
        const auto click = [this, status, index] { rowClicked (status, index); };

        rows.push_back (std::make_unique<HistoryRowComponent> (entry.bank != nullptr ? entry.bank->name : juce::String(),
                                                               click, false, FILE_LOCAL::promptRowWidth));
        rows.push_back (std::make_unique<HistoryRowComponent> (entry.rawResponse, click, true,
                                                               listContent.getWidth() - FILE_LOCAL::rowMargin));
    }

    for (auto& row : rows)
        listContent.addAndMakeVisible (*row);

    listContainer.drawBorder = false;
    // Passing false leaves ownership here: listContent is a member, and the viewport must not
    // delete it.
    listContainer.viewport.setViewedComponent (&listContent, false);
    listContainer.viewport.setScrollBarsShown (true, false, false, false);
    listContainer.viewport.setScrollBarThickness (10);
    listContainer.setLookAndFeel (customLookAndFeel);
    addAndMakeVisible (listContainer);

    closeButton.setButtonText (TRANS ("Close"));

    if (&closeButton.getLookAndFeel() != customLookAndFeel)
        closeButton.setLookAndFeel (customLookAndFeel);

    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.setComponentID ("dismissButton");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

ViewHistoryComponent::~ViewHistoryComponent() = default;

void ViewHistoryComponent::rowClicked (int32_t statusCode, uint64_t index)
{
    if (statusCode != ChordBankStatus::ok)
        return;

    processor.selectHistoryBank (index);

    if (onClose)
        onClose();
}

void ViewHistoryComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::history, getWidth(), getHeight());
}

void ViewHistoryComponent::resized()
{
    processor.app.loadSettings();

    const int w = getWidth(), h = getHeight();

    title.setBounds (25, 40, 150, 25);
    listContainer.setBounds (20, 90, w - 40, 400);

    // Reply rows are as high as their text at the width the rows get here.
    const int rowWidth = listContainer.getWidth() - FILE_LOCAL::rowMargin;
    // The first pass only measures, because the list needs its full height before it can be
    // scrolled.
    int total = 0;

    for (auto& row : rows)
    {
        row->measureFor (rowWidth);
        total += row->rowHeight + (row->isResponse ? FILE_LOCAL::replyRowPadding : 0);
    }

    // With a total of 1000 and a view 400 high, the scroll below goes to 600.
    listContent.setSize (listContainer.getWidth(), total);

    // The newest entry shows; a list that fits stays at the top.
    listContainer.scrollTo (total - listContainer.viewport.getViewHeight());

    int y = 0;

    for (auto& row : rows)
    {
        // Must match the height summed above, or the rows would not end at total. A prompt row of
        // 80 and a reply of 120 + 25 put the next entry at 225.
        const int rh = row->rowHeight + (row->isResponse ? FILE_LOCAL::replyRowPadding : 0);
        row->setBounds (0, y, listContent.getWidth() - FILE_LOCAL::rowMargin, rh);
        y += rh;
    }

    closeButton.setBounds (w - 128, h - 70, 67, 35);
}
