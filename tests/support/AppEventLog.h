#pragma once

#include "core/app/OrvelApp.h"

#include <memory>
#include <vector>

namespace testing_support
{

// Records the events an OrvelApp raises, in the order they come, as short texts:
//   "generating 1", "error 0 ", "error 1 Insufficient credits!", "needMoreCredits 0",
//   "credits 5", "packsUpdated 1", "updateFound 1.5.0 1", "language de", "route 1"
// and, through done(), the completions of generate and modify: "done 1" / "done 0".
// An event raised on any thread but the message thread is recorded with the prefix
// "off-thread ".
class AppEventLog
{
public:
    explicit AppEventLog (OrvelApp& app);
    ~AppEventLog();

    // A completion for generateNewSession / modifyChords that records "done 0|1".
    std::function<void (bool)> done();

    // The events so far, and whether one of them is `event`.
    const juce::StringArray& events() const { return log; }
    bool contains (const juce::String& event) const { return log.contains (event); }

    // How many completions have been recorded.
    int numDone() const;

    void clear() { log.clear(); }

private:
    void add (const juce::String& event);

    juce::StringArray log;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::vector<std::unique_ptr<OrvelChangeListener>> changeListeners;
    std::vector<std::shared_ptr<int>> broadcastTokens;
};

} // namespace testing_support
