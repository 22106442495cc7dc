// What `--validate` asks of a gun or bullet template beyond its fields
// being well formed: the parts the code cannot do without. A gun without a
// muzzle or a laser would still load, and then fire from its grip and aim
// invisibly; a bullet without its sweep point would sweep from its centre.
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"

#include "engine/content/AssetValidator.h"

#include <string>

namespace DefaultNamespace
{
namespace
{

std::string Where(const Engine::GameObject& object)
{
    return "\"" + object.Name() + "\"";
}

void CheckGun(AttributeWeaponController& gun, const std::string& file, Engine::LoadErrors& errors)
{
    const std::string at = Where(gun.Owner());
    if (!gun.bulletPosition.IsValid())
        errors.push_back({file, at, "the gun has no BulletPosition (its muzzle node)"});
    if (!gun.laser.IsValid())
        errors.push_back({file, at, "the gun has no Laser (a two-point LineRenderer)"});
    else if (gun.laser->PositionCount() != 2)
        errors.push_back({file, at, "the gun's Laser must have exactly two points"});
    if (!gun.rigidbody.IsValid() && gun.Owner().GetComponent<Engine::Rigidbody>() == nullptr)
        errors.push_back(
            {file, at, "the gun has no Rigidbody of its own, so it cannot fall when its owner dies"});
    if (gun.meshRenderers.empty() || !gun.meshRenderers.front().IsValid())
        errors.push_back({file, at, "the gun lists no meshRenderers (the first is its main body)"});
}

void CheckBullet(BulletController& bullet, const std::string& file, Engine::LoadErrors& errors)
{
    if (!bullet.raycastPoint.IsValid())
        errors.push_back(
            {file, Where(bullet.Owner()), "the bullet has no RaycastPoint (the point it sweeps)"});
}

const bool cWeaponTemplateChecksRegistered = []
{
    Engine::AssetValidator::RegisterContentCheck(
        "weapons", Engine::AssetValidator::EContentScope::Templates,
        [](Engine::Resources&, Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
        {
            for (AttributeWeaponController* gun :
                 root.GetComponentsInChildren<AttributeWeaponController>(true))
                CheckGun(*gun, file, errors);
            for (BulletController* bullet : root.GetComponentsInChildren<BulletController>(true))
                CheckBullet(*bullet, file, errors);
        });
    return true;
}();

} // namespace
} // namespace DefaultNamespace
