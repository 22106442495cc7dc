#pragma once

#include "game/Player/BodyPartModel.h"
#include "game/Player/ColliderController.h"

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
class Container;
class Rigidbody;
class RigSkin;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class AttributeWeaponController;
struct Settings;

// What every character has, the player and the opponents alike: an animated
// body that can become a ragdoll, a main physics body with a capsule that
// shrinks for cover, an optional weapon in the hand, and a death that tints
// the body. The controllers of the two kinds derive from it.
//
// The authored body material is never changed: the first recolour makes a
// copy for this character (InstantiatedMaterial) and a revive puts the
// authored one back.
class PlayerController : public Engine::Component
{
    VL_COMPONENT(PlayerController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool IsDead() const { return isDead; }
    Engine::GameObject* AttributeWeapon() const { return attributeWeapon.Get(); }
    // The gun made from attributeWeaponControllerPrefab, or null.
    DefaultNamespace::AttributeWeaponController* AttributeWeaponController() const;
    Engine::Animator* GetAnimator() const { return animator.Get(); }
    Engine::Rigidbody* Body() const { return body.Get(); }
    const std::shared_ptr<Settings>& GetSettings() const { return settings; }
    ColliderController* GetColliderController() const { return colliderController.Get(); }

    // The body material as authored, and the character's visible skin.
    const Engine::MaterialPtr& SharedMaterial() const { return sharedMaterial; }
    Engine::RigSkin* SkinnedMesh() const { return skinnedMesh.Get(); }
    // This character's own copy of the body material, made (and put on the
    // body) on first need.
    Engine::MaterialPtr InstantiatedMaterial();
    const std::vector<BodyPartModel>& BodyParts() const { return bodyParts; }

    virtual void CreateAttributeWeapon();
    virtual void OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction, float powerMultiplier);
    virtual void Die();
    // Struck by a remote bomb; a character without a bomb reaction of its
    // own takes it as any other hit.
    virtual void OnHitByBmob(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                             float powerMultiplier)
    {
        OnHit(worldHitPoint, direction, powerMultiplier);
    }

    void ToggleRagdollEnabled(bool enabled);
    void ToggleKinematicAndDetections(bool enabled);
    // The ragdoll on, a shove of every limb along `direction`, and an extra
    // kick on the limb nearest to the hit.
    //
    // The shove is `bodyForce` per limb in all, handed to the whole body as
    // one change of velocity: given to each limb as it stands, the same
    // impulse sends a 1.5 kg forearm ten times as fast as the chest and the
    // joints cannot hold it. The kick moves its limb at most
    // cMaxLimbKickSpeed faster than the body, and no hit (nor a pile of them
    // in one frame: a blast strikes once per collider it finds) takes the
    // body past cMaxImpactSpeed unless it already moved faster.
    static constexpr float cMaxLimbKickSpeed = 4.0f;
    static constexpr float cMaxImpactSpeed = 7.0f;
    void EnableRagdollAndDoImpact(const glm::vec3& worldHitPoint, glm::vec3 direction, float bodyForce,
                                  float limbForce);

    // The character a collider belongs to — its capsule, a limb of its
    // ragdoll, anything that moves with its body — or null.
    static PlayerController* GetFromCollider(const Engine::Collider* collider);

    Engine::Ref<Engine::GameObject> visuals;
    Engine::Ref<Engine::GameObject> weaponAttributeContainer;
    Engine::Ref<Engine::GameObject> attributeWeaponControllerPrefab;
    Engine::Ref<ColliderController> colliderController;

protected:
    void Start() override;
    void OnDestroy() override;

    // Puts the authored material back on the body (a revive) and drops the copy.
    void RestoreSharedMaterial();
    void SetDead(bool dead) { isDead = dead; }

    std::shared_ptr<Engine::TweenManager> tweens;

private:
    void CaptureBody();

    bool isDead = false;
    Engine::Ref<Engine::GameObject> attributeWeapon;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Rigidbody> body;
    std::shared_ptr<Settings> settings;
    Engine::Container* diContainer = nullptr;
    Engine::MaterialPtr sharedMaterial;
    Engine::Ref<Engine::RigSkin> skinnedMesh;
    Engine::MaterialPtr instantiatedMaterial;
    std::vector<BodyPartModel> bodyParts;
};

} // namespace DefaultNamespace
