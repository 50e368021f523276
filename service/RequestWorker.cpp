/*
 * Runs one callable on its own thread and lets another thread end it early, by raising the exit
 * flag and aborting the stream registered at that moment.
 */
#include "RequestWorker.h"

RequestWorker::RequestWorker (const juce::String& name, Body workerBody)
    : juce::Thread (name), body (std::move (workerBody))
{
}

RequestWorker::~RequestWorker()
{
    cancel();
    stopThread (-1);
}

void RequestWorker::run()
{
    if (body)
        body (*this);

    finished = true;
}

void RequestWorker::setActiveStream (juce::WebInputStream* stream)
{
    const juce::ScopedLock sl (streamLock);
    activeStream = stream;

    // A cancel() that ran before this registration found no stream to abort, so the abort is made
    // up for here.
    if (activeStream != nullptr && threadShouldExit())
        activeStream->cancel();
}

void RequestWorker::cancel()
{
    signalThreadShouldExit();

    const juce::ScopedLock sl (streamLock);

    if (activeStream != nullptr)
        activeStream->cancel();
}
