#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class HumanPlayerController;

// The shield bubble around the player while he holds a shield: it follows
// his position (not his turns), set up by the player when he gains one.
class ShieldItemController final : public Engine::Component
{
    VL_COMPONENT(ShieldItemController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    Engine::Ref<HumanPlayerController> player;

protected:
    // After the physics and the animation have placed the player, so the
    // bubble never trails him by a frame.
    void LateUpdate() override;
};

} // namespace DefaultNamespace
