#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Key and note announcements handed from the audio thread to the message thread
// through a single-producer, single-consumer ring with storage fixed up front.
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
    // message thread has fallen this far behind.
    bool push (Kind kind, uint8_t number, bool on) noexcept
    {
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        items[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { kind, number, on };
        return true;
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

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Announcement, (size_t) capacity> items {};
};
