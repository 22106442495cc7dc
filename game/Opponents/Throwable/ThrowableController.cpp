/*
 * Carries a throwable from pickup through release to breaking, guarded by three flags for
 * attached, thrown and destructed. OnEnter offers the object to the player, AttachTo and TryDetach
 * switch its body between held and simulated, and Throw arms it so that the next collision breaks
 * it. Destruct then moves the visual pieces out, turns them into shards and destroys the owner.
 * The body's object, which need not be this component's own, is the one that gets moved and
 * re-layered.
 */
#include "game/Opponents/Throwable/ThrowableController.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Levels/UpgradeController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Throwable/ShardView.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerController.h"
#include "game/Session/Settings.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTweens.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <vector>

namespace DefaultNamespace::Throwable
{

VL_REGISTER_COMPONENT(ThrowableController);

void ThrowableController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "rigidbody", rigidbody);
    Engine::Field(visitor, "visuals", visuals);
}

void ThrowableController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(tweens);
    // Outside a level (a showcase, a test bench) the pieces stay in the
    // scene and the blow has the base power.
    injection.Optional(levelController);
    injection.Optional(upgradeController);
}

void ThrowableController::OnEnter(HumanPlayerController& player)
{
    // A dropped object has none of these flags set, so it can be picked up again.
    if (isAttached || isThrown || isDestructed)
        return;
    player.TryStartThrowState(*this);
}

void ThrowableController::AttachTo(Engine::Transform& parent)
{
    if (isDestructed || !rigidbody.IsValid())
        return;
    // While held, the parent moves the object, so simulation and contacts are turned off before it
    // is attached.
    rigidbody->SetIsKinematic(true);
    rigidbody->SetDetectCollisions(false);
    Engine::Transform& object = rigidbody->GetTransform();
    object.SetParent(&parent, true);
    positionTween.Kill();
    rotationTween.Kill();
    if (tweens)
    {
        // Position and angles ease to the parent's origin over 0.2 s; without a tween manager the
        // object keeps its offset.
        positionTween = Engine::TweenLocalPosition(*tweens, object, {0.0f, 0.0f, 0.0f}, cAttachDuration);
        rotationTween = Engine::TweenLocalEulerAngles(*tweens, object, {0.0f, 0.0f, 0.0f}, cAttachDuration);
    }
    SetLayerOfAll("Throwable Ignore Player");
    isAttached = true;
}

void ThrowableController::TryDetach()
{
    if (!isAttached || !rigidbody.IsValid())
        return;
    isAttached = false;
    // A release within the 0.2 s of attaching would otherwise leave the tweens pulling the object
    // towards the origin of its new parent.
    positionTween.Kill();
    rotationTween.Kill();
    rigidbody->GetTransform().SetParent(RuntimeRoot(), true);
    rigidbody->SetIsKinematic(false);
    rigidbody->SetDetectCollisions(true);
    // A delayed call dies with this component: a throw that broke the
    // object within the two seconds leaves nothing to re-layer.
    Invoke("DefaultLayer", cDefaultLayerDelay, [this] { SetLayerOfAll("Default"); });
}

// Sets only the speed and the flag that arms breaking. Unparenting the object and making its body
// simulated again is the work of TryDetach.
void ThrowableController::Throw(const glm::vec3& velocity)
{
    if (rigidbody.IsValid())
        rigidbody->SetVelocity(velocity);
    isThrown = true;
}

void ThrowableController::OnCollisionEnter(const Engine::Collision& collision)
{
    // One impact can report several collisions; after the first has broken the object the rest are
    // ignored.
    if (!isThrown || isDestructed)
        return;
    auto* opponent =
        dynamic_cast<ComputerPlayerController*>(PlayerController::GetFromCollider(collision.collider));
    if (opponent != nullptr && !opponent->IsDead())
    {
        const glm::vec3 point =
            collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
        const glm::vec3 direction = rigidbody.IsValid() ? rigidbody->Velocity() : glm::vec3(0.0f);
        opponent->OnHit(point, direction,
                        upgradeController.IsValid() ? upgradeController->CurrentPowerMultiplier() : 1.0f);
    }
    // Reached for whatever was struck, so a wall or a dead opponent breaks the object too, just
    // without a blow.
    Destruct();
}

void ThrowableController::Destruct()
{
    if (isDestructed)
        return;
    // Set before anything else, so a further call while the object is breaking returns at once.
    isDestructed = true;
    CancelInvoke("DefaultLayer");
    positionTween.Kill();
    rotationTween.Kill();
    // Read while the body still exists; each shard gets this same velocity.
    const glm::vec3 velocity = rigidbody.IsValid() ? rigidbody->Velocity() : glm::vec3(0.0f);
    Engine::Transform* root = RuntimeRoot();
    const int shardLayer = Engine::LayerTable::Project().NameToLayer("Dead Player Fase 2");
    std::vector<Engine::Transform*> pieces;
    // The list is a separate copy, since reparenting a piece below takes it out of the children of
    // visuals.
    if (visuals.IsValid())
        pieces = visuals->GetTransform().Children();
    for (Engine::Transform* piece : pieces)
    {
        Engine::GameObject& object = piece->Owner();
        if (auto* renderer = object.GetComponent<Engine::MeshRenderer>())
        {
            // The first piece with a material supplies the copy and the later ones share it, so a
            // single tween recolours them all.
            if (!materialCopy && renderer->SharedMaterial())
                materialCopy = renderer->SharedMaterial()->Duplicate();
            // Every slot gets the copy: a renderer with 3 materials receives it 3 times, and one
            // with none receives it once.
            if (materialCopy)
                renderer->SetSharedMaterials(std::vector<Engine::MaterialPtr>(
                    std::max<std::size_t>(1, renderer->SharedMaterials().size()), materialCopy));
        }
        // Pieces must leave before the owner is destroyed at the end, or they would go with it.
        piece->SetParent(root, true);
        if (shardLayer >= 0)
            object.SetLayerRecursively(shardLayer);
        ShardView* shard = object.GetComponent<ShardView>();
        // Adding the component starts the shard's dangerous time and gives it a body, which the
        // velocity below needs.
        if (shard == nullptr)
            shard = object.AddComponent<ShardView>();
        if (shard != nullptr && shard->Body() != nullptr)
            shard->Body()->SetVelocity(velocity);
    }
    // The copy is owned by the pieces that show it, so it leaves with them.
    if (materialCopy && tweens && settings)
        Engine::TweenMaterialColor(*tweens, materialCopy,
                                   Engine::Color(settings->enemyDeadColor.r, settings->enemyDeadColor.g,
                                                 settings->enemyDeadColor.b, settings->enemyDeadColor.a),
                                   cDiscolorDuration);
    GetWorld().Destroy(Owner());
}

Engine::Transform* ThrowableController::RuntimeRoot() const
{
    // Null outside a level, which makes released objects and shards children of no one.
    return levelController.IsValid() ? &levelController->RuntimeGeneratedRootTransform() : nullptr;
}

void ThrowableController::SetLayerOfAll(std::string_view layer)
{
    const int index = Engine::LayerTable::Project().NameToLayer(layer);
    // A layer name the project does not know leaves the object on its present layer.
    if (index < 0)
        return;
    Engine::GameObject& object = rigidbody.IsValid() ? rigidbody->Owner() : Owner();
    object.SetLayerRecursively(index);
}

} // namespace DefaultNamespace::Throwable
