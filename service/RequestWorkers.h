#pragma once

#include "RequestWorker.h"

#include <memory>
#include <vector>

// Keeps track of the request workers of one client, so that none outlives it.
class RequestWorkers
{
public:
    ~RequestWorkers() { cancelAndWait(); }

    // Starts a worker running body. Returns false, without running anything, when the
    // thread cannot be started or the client is shutting down. Linux keeps a thread's
    // name only when it is at most 15 bytes long: a longer one is not set at all.
    bool launch (const juce::String& name, RequestWorker::Body body);

    // Cancels every worker and waits until each has ended; later launches fail.
    void cancelAndWait();

    size_t getNumRunning() const;

private:
    mutable juce::CriticalSection lock;
    std::vector<std::unique_ptr<RequestWorker>> running;
    bool shuttingDown = false;
};
