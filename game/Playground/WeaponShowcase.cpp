/*
 * Runs a set of guns without opponents, on one clock that Update advances. Start switches the
 * lasers on and sets each gun's line stage through TypeOf. Update then throws the listed guns once
 * when their time comes, aims the valid guns every frame and fires those at the Active stage.
 */
#include "game/Playground/WeaponShowcase.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Playground
{

VL_REGISTER_COMPONENT(WeaponShowcase);

using DefaultNamespace::AbstractWeaponController;
using DefaultNamespace::AttributeWeaponController;

void WeaponShowcase::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "guns", guns);
    Engine::Field(visitor, "lineTypes", lineTypes);
    Engine::Field(visitor, "firstShotDelay", firstShotDelay);
    Engine::Field(visitor, "thrownGuns", thrownGuns);
    Engine::Field(visitor, "throwAfter", throwAfter);
}

AttributeWeaponController::LineTypes WeaponShowcase::TypeOf(std::size_t gun) const
{
    // A gun without an entry counts as Active, as does a number other than 1 or 2: with lineTypes
    // {1, 2}, the third gun is Active.
    const int type = gun < lineTypes.size() ? lineTypes[gun] : 0;
    return type == 1   ? AttributeWeaponController::LineTypes::Searching
           : type == 2 ? AttributeWeaponController::LineTypes::Inactive
                       : AttributeWeaponController::LineTypes::Active;
}

void WeaponShowcase::Start()
{
    for (std::size_t i = 0; i < guns.size(); ++i)
    {
        if (!guns[i].IsValid())
            continue;
        guns[i]->ToggleLaserEnabled(true);
        guns[i]->SetLineType(TypeOf(i));
    }
}

void WeaponShowcase::Update()
{
    *elapsed += GetWorld().GetTime().DeltaTime();
    // The flag makes this happen once; without it the guns would be thrown again on each later
    // frame.
    if (!*thrown && *elapsed >= throwAfter)
    {
        *thrown = true;
        for (const auto& gun : thrownGuns)
            if (gun.IsValid())
                gun->ThrowUp();
    }
    for (std::size_t i = 0; i < guns.size(); ++i)
    {
        AttributeWeaponController* gun = guns[i].Get();
        if (gun == nullptr || gun->BulletPosition() == nullptr)
            continue;
        AbstractWeaponController::Hit hit;
        // The ray starts at the bullet's position but points along the gun's own forward axis. The
        // same hit then serves both the laser and the shot, so they agree on the target.
        gun->TryGetHit({gun->BulletPosition()->GetTransform().Position(), gun->GetTransform().Forward()},
                       hit);
        gun->ShowAimAt(hit.point);
        // One bullet in the air at a time, as an opponent fires.
        if (TypeOf(i) == AttributeWeaponController::LineTypes::Active && *elapsed >= firstShotDelay &&
            gun->CanShoot() && gun->LastBullet() == nullptr)
            gun->Fire(hit);
    }
}

} // namespace Playground
