#pragma once

#include <juce_core/juce_core.h>

// A text that one thread replaces while others take copies of it. Each reader gets the
// old or the new text whole. Not for the audio thread.
class SharedText
{
public:
    SharedText() = default;
    SharedText (const juce::String& initial) : text (initial) {}

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return text;
    }

    void set (const juce::String& newText)
    {
        juce::String old;

        {
            const juce::SpinLock::ScopedLockType sl (lock);
            old = std::exchange (text, newText);
        }
        // The old text is released here, outside the lock.
    }

    bool isEmpty() const { return get().isEmpty(); }

private:
    mutable juce::SpinLock lock;
    juce::String text;
};
