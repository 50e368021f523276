#pragma once

#include "ImageButton.h"
#include "ui/widgets/OrvelDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class OrvelApp;

namespace orvel
{

// The first page of the chord library's pack tab: the seven chord packs built into the
// program, each a cover tile with its title below, and a Refresh button that downloads
// the account's packs again. A tile click hands its pack id to onPackSelected. Message
// thread.
class ChordPacksGrid : public juce::Component
{
public:
    static constexpr int numPacks = 7;

    // One tile of the grid, in grid order (row by row, left to right).
    struct Pack
    {
        const char* packId;
        const char* componentId;
        const char* componentName;
        const char* title;
        const void* cover;
        int coverSize;
    };

    static const Pack& pack (int index);

    // Works with the process-wide application object.
    ChordPacksGrid();

    // Works with the given one (Refresh starts its pack download, and a finished download
    // lays the grid out again).
    explicit ChordPacksGrid (OrvelApp& app);

    ~ChordPacksGrid() override;

    void resized() override;

    juce::Label titles[numPacks];
    OrvelDrawableButton refreshButton;

    // Set by the owner before the first click; called with the clicked tile's pack id.
    std::function<void (juce::String)> onPackSelected;

    std::shared_ptr<int> packsListener;
    std::vector<std::unique_ptr<ImageButton>> tiles;

private:
    OrvelApp& app;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordPacksGrid)
};

} // namespace orvel
