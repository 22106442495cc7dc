/*
 * Turns a detonator's signal into a single blast. While enabled, the bomb listens to the
 * class-wide RemoteController::boom and reacts to its own ID only. BeginBoom shows the effect
 * first, then gathers opponent colliders around the bomb, strikes each one and raises Exploded
 * last with the number of kills. The exploded flag is set once and not cleared here, so enabling
 * the bomb again does not rearm it.
 */
#include "game/Opponents/Bomb/BombController.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/PlayerController.h"
#include "game/Presentation/AudioManager.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <vector>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BombController);

void BombController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "ID", ID);
    Engine::Field(visitor, "radius", radius);
    Engine::Field(visitor, "fx", fx);
    Engine::Field(visitor, "model", model);
}

void BombController::Inject(Engine::Injection& injection)
{
    injection.Get(physics);
    injection.Optional(audioManager);
}

Engine::Event<const glm::vec3&, int> BombController::Exploded;

void BombController::Awake()
{
    // Taken once, before OnEnable first changes the scale, so that later scaling has a fixed base.
    if (fx.IsValid())
        fxAuthoredScale = fx->GetTransform().LocalScale();
}

void BombController::OnEnable()
{
    boomConnection = RemoteController::boom.Subscribe([this](int id) { BeginBoom(id); });
    // From the authored scale, so enabling the bomb again does not grow the
    // blast each time.
    if (fx.IsValid())
        fx->GetTransform().SetLocalScale(fxAuthoredScale * (radius * 0.5f));
}

void BombController::OnDisable()
{
    // The event is static and its handler captures this bomb, so the subscription must not last
    // beyond the enabled time.
    boomConnection.Disconnect();
}

void BombController::BeginBoom(int id)
{
    if (id != ID || exploded)
        return;
    // Set before any effect or strike, so a signal raised again while the blast is being handled
    // finds the bomb already spent.
    exploded = true;
    // BombCountdownView also reads this: a bomb whose model is inactive is passed over when the
    // ring looks for something to follow.
    if (model.IsValid())
        model->SetActive(false);
    if (fx.IsValid())
        fx->Play();
    if (audioManager.IsValid())
        audioManager->PlayAudioClip("boom", 1.0f, 1.0f, false, false, 0.0f);
    const glm::vec3 centre = GetTransform().Position();
    if (!physics)
    {
        // Listeners still hear of the blast when nobody can be struck, here and for the missing
        // layer below.
        Exploded.Invoke(centre, 0);
        return;
    }
    const int layer = Engine::LayerTable::Project().FindLayer("Computer Player");
    if (layer < 0)
    {
        Engine::Log::ErrorFrom("BombController",
                               "the project has no \"Computer Player\" layer: {} strikes nobody",
                               Owner().Description());
        Exploded.Invoke(centre, 0);
        return;
    }
    std::vector<Engine::Collider*> found;
    physics->OverlapSphere(centre, radius, found, Engine::LayerMask::Of(layer).bits);
    // Handles, not pointers: a strike can turn an opponent into its ragdoll.
    std::vector<Engine::Ref<Engine::Collider>> colliders(found.begin(), found.end());
    // Those this blast killed, not those lying dead in it already.
    int killed = 0;
    for (const Engine::Ref<Engine::Collider>& collider : colliders)
    {
        // An earlier strike in this loop may have destroyed this collider.
        if (!collider.IsValid())
            continue;
        auto* opponent =
            dynamic_cast<ComputerPlayerController*>(PlayerController::GetFromCollider(collider.Get()));
        if (opponent == nullptr)
            continue;
        glm::vec3 direction = collider->GetTransform().Position() - centre;
        // A collider sitting exactly on the centre has no direction, and normalizing zero length
        // would give NaN, so it is thrown straight up.
        direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
        // Read before the strike so that an opponent found through three colliders counts once:
        // the strike that kills him adds one, and for the rest he is already dead.
        const bool wasAlive = !opponent->IsDead();
        opponent->OnHitByBmob(centre, direction, 1.0f);
        if (wasAlive && opponent->IsDead())
            ++killed;
    }
    Exploded.Invoke(centre, killed);
}

} // namespace DefaultNamespace
