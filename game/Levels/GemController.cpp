/*
 * Collects a gem through three routes, the player coming near, a landing on the ground or a direct
 * call, which all meet in TryConsume, where one flag lets a single credit through. Until then
 * FixedUpdate pulls the gem towards a nearby player, using the body cached in Awake. Withdraw sets
 * the same flag but pays nothing, for a caller that settles the gem's worth itself. The template
 * checks report a missing body or solid collider as text.
 */
#include "game/Levels/GemController.h"

#include "game/Currency/CurrencyController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerController.h"
#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace DefaultNamespace::Game::Scripts
{

VL_REGISTER_COMPONENT(GemController);

void GemController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::FieldInRange(visitor, "triggerRadius", triggerRadius, 0.0f, 100.0f);
}

// Without a player the pick-up by touch and the pull are both off, but landing and direct calls
// still collect the gem.
void GemController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(currencyController);
    injection.Optional(humanPlayerController);
    injection.Optional(physics);
}

Engine::Rigidbody* GemController::Rigidbody() const
{
    return rigidbody->Get();
}

void GemController::Awake()
{
    *rigidbody = Engine::Ref<Engine::Rigidbody>(Owner().GetComponent<Engine::Rigidbody>());
    *groundLayer = Engine::LayerTable::Project().FindLayer("Ground");
}

// Returns the first problem found, or an empty string. One solid collider is enough; triggers
// alone don't count.
std::string GemController::ProblemOnOwnObject() const
{
    const Engine::GameObject& object = Owner();
    if (!object.GetComponent<Engine::Rigidbody>())
        return "no Rigidbody on the same object (gems fall, are pulled and are found by the kill zone "
               "through "
               "it)";
    for (Engine::Collider* collider : object.GetComponents<Engine::Collider>())
        if (!collider->IsTrigger())
            return {};
    return "no solid (non-trigger) collider on the same object (gems land and are found by the kill zone "
           "through it)";
}

void GemController::CheckAuthored(Engine::GameObject& /*root*/, std::vector<std::string>& problems) const
{
    if (std::string problem = ProblemOnOwnObject(); !problem.empty())
        problems.push_back(std::move(problem));
}

// Tests the object that holds the gem component, which may be a child of the root. A body on the
// root doesn't help a gem placed on a child.
std::string GemController::CheckTemplate(Engine::GameObject& root)
{
    GemController* gem = root.GetComponentInChildren<GemController>(true);
    if (!gem)
        return "has no GemController";
    const std::string problem = gem->ProblemOnOwnObject();
    return problem.empty() ? problem
                           : "object \"" + gem->Owner().Name() + "\" has a GemController but " + problem;
}

bool GemController::IsPlayerCollider(const Engine::Collider* collider) const
{
    // The null test matters: without a player, a collider belonging to nobody would compare null
    // with null and pass as the player.
    const HumanPlayerController* player = humanPlayerController.Get();
    return player && PlayerController::GetFromCollider(collider) == player;
}

void GemController::Update()
{
    if (*isConsumed || !physics)
        return;
    // The list is a member so its storage can be reused each frame; clearing it keeps colliders
    // from an earlier query out of this one.
    overlaps->clear();
    physics->OverlapSphere(GetTransform().Position(), triggerRadius, *overlaps);
    for (Engine::Collider* collider : *overlaps)
    {
        if (IsPlayerCollider(collider))
        {
            TryConsume();
            return;
        }
    }
}

void GemController::FixedUpdate()
{
    Engine::Rigidbody* body = rigidbody->Get();
    const HumanPlayerController* player = humanPlayerController.Get();
    if (*isConsumed || !body || !player || !settings)
        return;
    // Dividing by the distance leaves a pure direction: an offset of (3, 0, 4) has length 5 and
    // gives (0.6, 0, 0.8). The pull is thus equally strong anywhere within range, and as an
    // acceleration it doesn't depend on the gem's mass.
    const glm::vec3 toPlayer = player->GetTransform().Position() - GetTransform().Position();
    const float distance = glm::length(toPlayer);
    // At the player's own position there is no direction to pull in.
    if (distance <= settings->currencyMagnetDistance && distance > 1e-5f && std::isfinite(distance))
        body->AddForce(toPlayer / distance * settings->currencyMagnetForce, Engine::EForceMode::Acceleration);
}

void GemController::OnCollisionEnter(const Engine::Collision& collision)
{
    // A negative layer means no ground layer is known, and then landing doesn't collect the gem.
    if (*isConsumed || !collision.gameObject || *groundLayer < 0 ||
        collision.gameObject->Layer() != *groundLayer)
        return;
    // A delayed call of this component: destroying the gem (a pick-up in the
    // meantime, the level unloading) drops it, and TryConsume refuses a gem
    // already on its way out.
    if (!IsInvoking("ConsumeOnGround"))
        Invoke("ConsumeOnGround", cGroundConsumeDelay, [this] { TryConsume(); });
}

void GemController::TryConsume()
{
    // The flag goes up before the award and the callback run, so neither can lead back into a
    // second credit.
    if (*isConsumed || IsDestroyPending())
        return;
    *isConsumed = true;
    if (currencyController)
        currencyController->AwardCurrencyForGem(*this);
    // The callback is moved out of the member before it is called, and runs after the award but
    // before the gem is destroyed.
    if (std::function<void()> credited = std::move(*onCredited))
        credited();
    Destruct();
}

// Clearing the callback keeps the spawner's debt from being lowered for a gem that wasn't credited
// here.
void GemController::Withdraw()
{
    *isConsumed = true;
    *onCredited = nullptr;
    Destruct();
}

// Cancels a pending landing call and asks for destruction at most once, so it can be called on a
// gem that is already being removed.
void GemController::Destruct()
{
    CancelInvoke("ConsumeOnGround");
    if (!Owner().IsDestroyPending())
        GetWorld().Destroy(Owner());
}

} // namespace DefaultNamespace::Game::Scripts
