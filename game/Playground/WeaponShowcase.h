#pragma once

#include "game/Opponents/Weapons/AttributeWeaponController.h"

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Playground
{

// Drives the guns of the weapons showcase (assets/Scenes/Effects/Weapons.json)
// the way an opponent drives its own: each gun shows the line stage given
// for it, its laser ends (and its pointer glows) where its aim ray along the
// gun's forward axis meets something, and the guns at the Active stage fire
// whenever they may; the thrown guns fall as an owner's death drops them.
class WeaponShowcase final : public Engine::Component
{
    VL_COMPONENT(WeaponShowcase)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Reflect(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<DefaultNamespace::AttributeWeaponController>> guns;
    // One per gun: 0 Active, 1 Searching, 2 Inactive.
    std::vector<int> lineTypes;
    // Seconds before the first shot, so a screenshot can catch a bullet
    // half way.
    float firstShotDelay = 0.0f;
    // Guns thrown down as if their owners died, `throwAfter` seconds in.
    std::vector<Engine::Ref<DefaultNamespace::AttributeWeaponController>> thrownGuns;
    float throwAfter = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    DefaultNamespace::AttributeWeaponController::LineTypes TypeOf(std::size_t gun) const;

    Engine::RuntimeOnly<float> elapsed;
    Engine::RuntimeOnly<bool, false> thrown;
};

} // namespace Playground
