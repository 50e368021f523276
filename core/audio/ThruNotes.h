#pragma once

#include <cstdint>

// The notes that passed through the plug-in unchanged and still sound in the instrument
// behind it, by channel: the plug-in ends them itself when it takes the keys over again,
// as their note-offs will then no longer pass through. Only a note-off ends a note here:
// an instrument may ignore All Notes Off and All Sound Off (MIDI lets one in Omni mode
// do so), and a note-off for a note that no longer sounds does no harm.
class ThruNotes
{
public:
    // Follows one message passing through.
    void track (const uint8_t* data, int size) noexcept
    {
        if (size < 3 || data[1] > 127)
            return;

        const auto status = data[0] & 0xf0;
        const auto channelBit = (uint16_t) (1u << (data[0] & 0x0f));

        if (status == 0x90 && data[2] > 0)
        {
            channels[data[1]] |= channelBit;
            anySounding = true;
        }
        else if (status == 0x80 || status == 0x90)
        {
            channels[data[1]] &= (uint16_t) ~channelBit;
        }
    }

    // Calls noteOff (channel 0 to 15, note) for every note still sounding, and forgets them.
    template <typename NoteOffFn>
    void endAll (NoteOffFn&& noteOff) noexcept
    {
        if (! anySounding)
            return;

        for (int note = 0; note < 128; ++note)
        {
            for (int channel = 0; channel < 16; ++channel)
                if ((channels[note] >> channel) & 1u)
                    noteOff ((uint8_t) channel, (uint8_t) note);

            channels[note] = 0;
        }

        anySounding = false;
    }

private:
    uint16_t channels[128] {};
    bool anySounding = false;   // a note-on went through since the last endAll
};
