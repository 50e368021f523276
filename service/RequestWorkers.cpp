/*
 * Owns the threads of the requests: each launch first takes the ended workers off the list, and
 * shutdown empties the list, then cancels and joins what was on it.
 */
#include "RequestWorkers.h"

bool RequestWorkers::launch (const juce::String& name, RequestWorker::Body body)
{
    // Declared before the lock and so destroyed after it is released: the ended workers are joined
    // without keeping other callers waiting.
    std::vector<std::unique_ptr<RequestWorker>> finished;
    const juce::ScopedLock sl (lock);

    if (shuttingDown)
        return false;

    for (auto it = running.begin(); it != running.end();)
    {
        if ((*it)->hasFinished())
        {
            finished.push_back (std::move (*it));
            it = running.erase (it);
        }
        else
        {
            ++it;
        }
    }

    auto worker = std::make_unique<RequestWorker> (name, std::move (body));

    if (! worker->startThread())
        return false;

    running.push_back (std::move (worker));
    return true;
}

void RequestWorkers::cancelAndWait()
{
    std::vector<std::unique_ptr<RequestWorker>> toStop;

    {
        const juce::ScopedLock sl (lock);
        shuttingDown = true;
        toStop.swap (running);
    }

    // Every worker is told to end before the first is waited for, so the waits overlap instead of
    // adding up.
    for (auto& w : toStop)
        w->cancel();

    for (auto& w : toStop)
        w->stopThread (-1);
}

size_t RequestWorkers::getNumRunning() const
{
    const juce::ScopedLock sl (lock);
    size_t n = 0;

    for (auto& w : running)
        if (! w->hasFinished())
            ++n;

    return n;
}
