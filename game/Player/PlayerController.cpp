/*
 * Gives a character its animated body, ragdoll, hand weapon and death. Start gathers the
 * components, makes the weapon, caches the skin and limbs and leaves the ragdoll off; a later hit
 * reads that cache. ToggleRagdollEnabled switches between animation and ragdoll, and both
 * EnableRagdollAndDoImpact and Die go through it. Recolouring runs on a private copy of the
 * material, whose tweens are ended before the copy is dropped.
 */
#include "game/Player/PlayerController.h"

#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTweens.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(PlayerController);

void PlayerController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "visuals", visuals);
    Engine::Field(visitor, "weaponAttributeContainer", weaponAttributeContainer);
    Engine::Field(visitor, "attributeWeaponControllerPrefab", attributeWeaponControllerPrefab);
    Engine::Field(visitor, "colliderController", colliderController);
}

void PlayerController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(tweens);
    diContainer = &injection.GetContainer();
}

// The order matters: ToggleRagdollEnabled finds the ragdoll through the limbs that CaptureBody
// lists, so with the two swapped the limbs would not be told to stop simulating. The same toggle
// also sets the animator and body, hence their lookup first.
void PlayerController::Start()
{
    animator = Owner().GetComponentInChildren<Engine::Animator>(true);
    body = Owner().GetComponent<Engine::Rigidbody>();
    CreateAttributeWeapon();
    CaptureBody();
    ToggleRagdollEnabled(false);
}

void PlayerController::CaptureBody()
{
    // The first visible skin under the visuals, depth first: what a skinned
    // mesh is to this engine's rigid-segment characters.
    Engine::GameObject& root = visuals.IsValid() ? *visuals : Owner();
    std::function<Engine::RigSkin*(Engine::GameObject&)> find =
        [&](Engine::GameObject& object) -> Engine::RigSkin*
    {
        // An inactive object hides its whole branch, while a disabled skin is only passed over and
        // its children are still searched.
        if (!object.ActiveSelf())
            return nullptr;
        if (auto* skin = object.GetComponent<Engine::RigSkin>(); skin && skin->IsEnabled())
            return skin;
        for (Engine::Transform* child : object.GetTransform().Children())
            if (Engine::RigSkin* found = find(child->Owner()))
                return found;
        return nullptr;
    };
    Engine::RigSkin* skin = find(root);
    skinnedMesh = skin;
    sharedMaterial = skin ? skin->SharedMaterial() : nullptr;

    // Limbs in skeleton order: a bone that carries a limb collider.
    bodyParts.clear();
    // With no skin the list stays empty, so a later impact goes to the main body instead of to
    // limbs.
    if (skin == nullptr)
        return;
    for (const Engine::Ref<Engine::GameObject>& bone : skin->bones)
    {
        if (!bone.IsValid())
            continue;
        if (auto* limb = bone->GetComponent<Engine::RagdollLimb>(); limb && limb->GetRagdoll())
            bodyParts.push_back({limb, limb->GetRagdoll(), limb->LimbIndex()});
    }
}

// Null when no authored material was captured. Later calls hand back the same copy, so a second
// recolour works on what the skin already shows.
Engine::MaterialPtr PlayerController::InstantiatedMaterial()
{
    if (!instantiatedMaterial && sharedMaterial)
    {
        instantiatedMaterial = sharedMaterial->Duplicate();
        if (skinnedMesh.IsValid())
            skinnedMesh->SetSharedMaterial(instantiatedMaterial);
    }
    return instantiatedMaterial;
}

// The next InstantiatedMaterial call duplicates the authored material afresh, so no tint carries
// over. The dead flag is left for the caller to clear with SetDead.
void PlayerController::RestoreSharedMaterial()
{
    if (skinnedMesh.IsValid() && sharedMaterial)
        skinnedMesh->SetSharedMaterial(sharedMaterial);
    if (instantiatedMaterial && tweens)
        tweens->KillTweensOf(instantiatedMaterial.get());
    instantiatedMaterial.reset();
}

void PlayerController::CreateAttributeWeapon()
{
    if (!attributeWeaponControllerPrefab.IsValid() || diContainer == nullptr)
        return;
    Engine::Transform* hand =
        weaponAttributeContainer.IsValid() ? &weaponAttributeContainer->GetTransform() : &GetTransform();
    Engine::GameObject* weapon = diContainer->Instantiate(*attributeWeaponControllerPrefab, hand);
    if (weapon == nullptr)
        return;
    attributeWeapon = weapon;
    LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects::SetLayerRecursive(*weapon,
                                                                                  hand->Owner().Layer());
}

// The type is written with its namespace in the body because this method's name hides it inside
// the class.
AttributeWeaponController* PlayerController::AttributeWeaponController() const
{
    return attributeWeapon.IsValid()
               ? attributeWeapon->GetComponentInChildren<DefaultNamespace::AttributeWeaponController>(true)
               : nullptr;
}

void PlayerController::OnHit(const glm::vec3&, const glm::vec3&, float) {}

// The two modes exclude each other: `true` makes the main body kinematic and blind to collisions,
// turns the animator and capsule off and lets the limbs simulate; `false` reverses each of these.
// Missing parts are skipped.
void PlayerController::ToggleRagdollEnabled(bool enabled)
{
    if (body.IsValid())
    {
        body->SetDetectCollisions(!enabled);
        body->SetIsKinematic(enabled);
    }
    if (animator.IsValid())
        animator->SetEnabled(!enabled);
    if (colliderController.IsValid())
        colliderController->Owner().SetActive(!enabled);
    // Limbs: kinematic and colliding with nothing while animated, simulated
    // and colliding as a ragdoll.
    for (const BodyPartModel& part : bodyParts)
    {
        if (part.ragdoll.IsValid())
        {
            part.ragdoll->SetSimulated(enabled);
            break; // one ragdoll holds every limb
        }
    }
}

void PlayerController::ToggleKinematicAndDetections(bool enabled)
{
    if (!body.IsValid())
        return;
    body->SetIsKinematic(enabled);
    body->SetDetectCollisions(!enabled);
}

void PlayerController::EnableRagdollAndDoImpact(const glm::vec3& worldHitPoint, glm::vec3 direction,
                                                float bodyForce, float limbForce)
{
    ToggleRagdollEnabled(true);
    // A hit with no direction has nowhere to push.
    const float length = glm::length(direction);
    // The negated comparison catches NaN as well; infinity needs the second test. The ragdoll is
    // already on by now and stays on.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return;
    direction /= length;
    // A tuning value or multiplier gone non-finite would poison the whole
    // physics island; such a shove is dropped.
    if (!std::isfinite(bodyForce))
        bodyForce = 0.0f;
    if (!std::isfinite(limbForce))
        limbForce = 0.0f;
    // The struck limb: the one whose bounds come nearest the hit (inside
    // counts as 0), the earlier bone on a tie.
    const BodyPartModel* struck = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const BodyPartModel& part : bodyParts)
    {
        if (!part.collider.IsValid() || !part.ragdoll.IsValid())
            continue;
        const Engine::Aabb bounds = part.collider->Bounds();
        const glm::vec3 closest = glm::clamp(worldHitPoint, bounds.min, bounds.max);
        const glm::vec3 gap = worldHitPoint - closest;
        // The squared distance ranks the limbs without a root: bounds from 0 to 1 on each axis and
        // a hit at (3, 0.5, 0.5) give a gap of 2 and a value of 4.
        const float distance = glm::dot(gap, gap);
        if (distance < nearest)
        {
            nearest = distance;
            struck = &part;
        }
    }

    Engine::Ragdoll* ragdoll = nullptr;
    for (const BodyPartModel& part : bodyParts)
        if (part.ragdoll.IsValid() && part.limb >= 0 && part.limb < part.ragdoll->LimbCount())
        {
            ragdoll = part.ragdoll.Get();
            break;
        }
    const float mass = ragdoll ? ragdoll->Mass() : 0.0f;
    // The mass is a divisor below, so zero, negative and NaN are all turned away here.
    if (ragdoll == nullptr || !(mass > 0.0f))
    {
        // No limbs to share it: the character's own body takes the kick.
        if (body.IsValid())
            body->AddForce(direction * limbForce, Engine::EForceMode::Impulse);
        return;
    }
    // The body moves as its limbs do on average; each limb keeps its own
    // motion about that (a stride, a spin) and the kick adds to the struck
    // one's.
    glm::vec3 momentum(0.0f);
    // Summed before any limb is written, since the last loop overwrites these velocities. Limbs of
    // 2 kg at speed 3 and 1 kg at rest give momentum 6, mass 3 and a mean of 2.
    for (int limb = 0; limb < ragdoll->LimbCount(); ++limb)
        momentum += ragdoll->LimbVelocity(limb) * ragdoll->LimbMass(limb);
    const glm::vec3 mean = momentum / mass;
    // For example, a bodyForce of 10 with 12 body parts and a mass of 60 adds 10 * 12 / 60 = 2 to
    // the speed.
    glm::vec3 moved = mean + direction * (bodyForce * static_cast<float>(bodyParts.size()) / mass);
    // The limit is never below the speed the body already had: at 9, a hit that would make it 11
    // is scaled back to 9, not 7.
    if (const float speed = glm::length(moved), limit = std::max(cMaxImpactSpeed, glm::length(mean));
        speed > limit)
        moved *= limit / speed;
    for (int limb = 0; limb < ragdoll->LimbCount(); ++limb)
    {
        const glm::vec3 own = ragdoll->LimbVelocity(limb) - mean;
        glm::vec3 relative = own;
        if (struck != nullptr && struck->ragdoll.Get() == ragdoll && struck->limb == limb)
        {
            const float limbMass = ragdoll->LimbMass(limb);
            if (limbMass > 0.0f)
                relative += direction * (limbForce / limbMass);
            // A limbForce of 9 on a 1.5 kg limb that moves with the body asks for 6 and is scaled
            // to 4. A limb already swinging faster than 4 has its own speed as the limit.
            if (const float speed = glm::length(relative),
                limit = std::max(cMaxLimbKickSpeed, glm::length(own));
                speed > limit)
                relative *= limit / speed;
        }
        ragdoll->SetLimbVelocity(limb, moved + relative);
    }
}

void PlayerController::Die()
{
    if (isDead)
        return;
    ToggleRagdollEnabled(true);
    // Asking for the copy keeps the tint off the authored material. If the material, tween manager
    // or settings are missing, only the recolour is skipped.
    if (Engine::MaterialPtr material = InstantiatedMaterial(); material && tweens && settings)
    {
        const float duration = settings->playerDieRecolorDuration;
        Engine::TweenMaterialColor(*tweens, material,
                                   Engine::Color(settings->enemyDeadColor.r, settings->enemyDeadColor.g,
                                                 settings->enemyDeadColor.b, settings->enemyDeadColor.a),
                                   duration);
        Engine::TweenMaterialColor(*tweens, material, "_EmissionColor", Engine::Color::Black(), duration);
    }
    if (DefaultNamespace::AttributeWeaponController* weapon = AttributeWeaponController())
        weapon->ThrowUp();
    // Set last, so code run by the steps above still reads IsDead() as false.
    isDead = true;
}

void PlayerController::OnDestroy()
{
    // The tweens are looked up by the material's address, so they are ended while the copy is
    // still held.
    if (instantiatedMaterial && tweens)
        tweens->KillTweensOf(instantiatedMaterial.get());
    instantiatedMaterial.reset();
}

// A null collider gives null, which TriggerPlayerController::Exited relies on when the collider
// was destroyed. Otherwise the search starts at the object of the collider's body and goes up
// through its parents.
PlayerController* PlayerController::GetFromCollider(const Engine::Collider* collider)
{
    if (collider == nullptr)
        return nullptr;
    Engine::GameObject* object = Engine::RagdollLimb::BodyObjectOf(*collider);
    return object ? object->GetComponentInParent<PlayerController>(true) : nullptr;
}

} // namespace DefaultNamespace
