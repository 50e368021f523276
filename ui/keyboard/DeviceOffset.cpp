#include "DeviceOffset.h"

namespace
{
namespace FILE_LOCAL
{
    // The renderer keeps its state to itself; a class derived from it may name that state
    // for a pointer to it, which reads it in any renderer.
    struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
    {
        static constexpr auto stackOf = &SoftwareRendererState::stack;
    };
}
}

std::optional<juce::Point<int>> deviceOffsetOf (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

    if (renderer == nullptr)
        return std::nullopt;

    const auto& transform = (renderer->*FILE_LOCAL::SoftwareRendererState::stackOf)->transform;

    if (! transform.isOnlyTranslated)
        return std::nullopt;

    return transform.offset;
}
