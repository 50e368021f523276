#include "RepaintsWithoutVBlank.h"

namespace
{
namespace FILE_LOCAL
{
    // A little slower than the slowest display: a tick with no vertical blank since the
    // last one means that none is coming.
    constexpr int ticksPerSecond = 40;
}
}

RepaintsWithoutVBlank::RepaintsWithoutVBlank (juce::Component& windowToWatch)
    : window (windowToWatch),
      vBlank (&windowToWatch, [this] { vBlankSinceLastTick = true; })
{
    startTimerHz (FILE_LOCAL::ticksPerSecond);
}

RepaintsWithoutVBlank::~RepaintsWithoutVBlank()
{
    stopTimer();
}

void RepaintsWithoutVBlank::timerCallback()
{
    if (std::exchange (vBlankSinceLastTick, false))
        return;

    if (auto* peer = window.getPeer(); peer != nullptr && window.isShowing())
        peer->performAnyPendingRepaintsNow();
}
