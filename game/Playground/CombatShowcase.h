#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{
class ComputerPlayerController;
class HumanPlayerController;
} // namespace DefaultNamespace

namespace Playground
{

// The combat effects scene's director: after `punchDelay` seconds the
// player attacks the guard in front of it (through the player's own melee
// request, so the clip, the lunge, the blow, the impact and the hit-stop
// are the game's), and after `boomDelay` seconds the bombs of `bombId` go
// off as when a pad's countdown runs out. For looking at the effects, not
// for proving the mechanics (the tests and the autopilot do that).
class CombatShowcase final : public Engine::Component
{
    VL_COMPONENT(CombatShowcase)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::Ref<DefaultNamespace::HumanPlayerController> player;
    Engine::Ref<DefaultNamespace::ComputerPlayerController> guard;
    float punchDelay = 0.3f;
    int bombId = 1;
    float boomDelay = 1.5f;

protected:
    void Update() override;

private:
    float elapsed = 0.0f;
    bool punched = false;
    bool boomed = false;
};

} // namespace Playground
