#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Player/HumanPlayerController.h"

#include <memory>

namespace DefaultNamespace
{

class PlayerTrack;
struct Settings;

// Records, every `playerTrackInterval` seconds of game time, where the
// player stands while grounded and alive, into the level's PlayerTrack (a
// fall or a death in mid-air records nothing). The revive asks the track.
class HumanPlayerTrackController final : public Engine::Component
{
    VL_COMPONENT(HumanPlayerTrackController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    Engine::Ref<HumanPlayerController> humanPlayerController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    const std::shared_ptr<PlayerTrack>& Track() const { return positions; }

protected:
    void Update() override;

private:
    float time = 0.0f;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<PlayerTrack> positions;
};

} // namespace DefaultNamespace
