#include "engine/haptics/HapticRumble.h"

namespace Engine
{

const char* ToString(EHapticKind kind)
{
    switch (kind)
    {
    case EHapticKind::Selection:
        return "selection";
    case EHapticKind::Success:
        return "success";
    case EHapticKind::Warning:
        return "warning";
    case EHapticKind::Failure:
        return "failure";
    case EHapticKind::LightImpact:
        return "light impact";
    case EHapticKind::MediumImpact:
        return "medium impact";
    case EHapticKind::HeavyImpact:
        return "heavy impact";
    case EHapticKind::None:
        return "none";
    }
    return "unknown";
}

HapticRumble RumbleFor(EHapticKind kind)
{
    // Tuned so that a light impact (footsteps, jumps, UI taps) is a tick one
    // barely notices in a stream of them, and a heavy one (a kill, a death)
    // lands like a punch.
    switch (kind)
    {
    case EHapticKind::Selection:
        return {0.0f, 0.25f, 15};
    case EHapticKind::Success:
        return {0.3f, 0.5f, 60};
    case EHapticKind::Warning:
        return {0.5f, 0.6f, 90};
    case EHapticKind::Failure:
        return {0.8f, 0.8f, 140};
    case EHapticKind::LightImpact:
        return {0.15f, 0.35f, 25};
    case EHapticKind::MediumImpact:
        return {0.45f, 0.6f, 45};
    case EHapticKind::HeavyImpact:
        return {0.9f, 1.0f, 80};
    case EHapticKind::None:
        break;
    }
    return {};
}

} // namespace Engine
