#pragma once

#include "engine/rig/Ragdoll.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

// One ragdoll limb of a character: its collider, and its body (limb `limb`
// of the ragdoll) for impulses.
struct BodyPartModel
{
    Engine::Ref<Engine::RagdollLimb> collider;
    Engine::Ref<Engine::Ragdoll> ragdoll;
    int limb = -1;
};

} // namespace DefaultNamespace
