#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// Key and note announcements handed from the audio thread to the message thread
// through a single-producer, single-consumer ring with storage fixed up front.
//
// The producer writes announcements straight into the ring and makes them visible to
// the consumer in one step with publish(), so a block that announces hundreds of notes
// pays for the hand-over once.
//
// An announcement that finds the ring full is dropped, and the consumer learns of it
// through takeOverflow() once everything published before the loss is in its reach:
// it then has to take the announcer's present state for the truth.
class AnnouncementQueue
{
public:
    enum class Kind : uint8_t { triggerKey, outputNote };

    struct Announcement
    {
        Kind kind = Kind::triggerKey;
        uint8_t number = 0;
        bool on = false;
    };

    static constexpr int capacity = 8192;

    // Producer side (audio thread). Returns false, dropping the announcement, when the
    // message thread has fallen this far behind. Seen by the consumer once published.
    bool push (Kind kind, uint8_t number, bool on) noexcept
    {
        if (staged == room)
        {
            // The free space from the last published announcement on.
            fifo.prepareToWrite (capacity, start1, size1, start2, size2);
            room = size1 + size2;

            if (staged >= room)
            {
                lostSincePublish = true;
                return false;
            }
        }

        items[(size_t) (staged < size1 ? start1 + staged : start2 + staged - size1)] = { kind, number, on };
        ++staged;
        return true;
    }

    // Producer side: hands everything pushed so far to the consumer.
    // A loss is reported after the announcements staged with it, so a consumer that
    // sees the report can already read every announcement older than the loss.
    void publish() noexcept
    {
        if (staged > 0)
        {
            fifo.finishedWrite (staged);
            staged = room = 0;
        }

        if (lostSincePublish)
        {
            lostSincePublish = false;
            overflowed.store (true, std::memory_order_release);
        }
    }

    // Consumer side (message thread): calls fn for every waiting announcement, in order.
    template <typename Fn>
    void drain (Fn&& fn)
    {
        for (;;)
        {
            const int ready = fifo.getNumReady();

            if (ready == 0)
                return;

            Announcement batch[64];
            int n = 0;

            {
                const auto scope = fifo.read (juce::jmin (ready, 64));
                scope.forEach ([&] (int index) { batch[n++] = items[(size_t) index]; });
            }

            for (int i = 0; i < n; ++i)
                fn (batch[i]);
        }
    }

    // Consumer side: drops every waiting announcement and any report of a loss, for a
    // consumer that takes the announcer's present state instead.
    void discardWaiting() noexcept
    {
        fifo.finishedRead (fifo.getNumReady());
        overflowed.store (false, std::memory_order_relaxed);
    }

    // Consumer side: whether announcements were dropped since the last call. Drain
    // again after a true answer: what was published before the loss is then all there.
    bool takeOverflow() noexcept
    {
        return overflowed.load (std::memory_order_relaxed)
            && overflowed.exchange (false, std::memory_order_acq_rel);
    }

private:
    juce::AbstractFifo fifo { capacity };
    std::atomic<bool> overflowed { false };

    // Producer side: pushed but not yet published, and where the free space lies.
    int staged = 0, room = 0;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    bool lostSincePublish = false;

    std::array<Announcement, (size_t) capacity> items {};
};
