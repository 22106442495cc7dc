/*
 * Starts a ladder climb for a player who stands in the trigger and keeps steering up. OnEnter
 * remembers the player, Update adds up steering time and asks that player to climb once the delay
 * is reached, and OnExit forgets the player and raises Exit. CheckAuthored tests the geometry this
 * depends on: the climbing line must lie inside an upright trigger, and the top must lead onto a
 * floor.
 */
#include "game/Obstacles/LadderView.h"

#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(LadderView);

namespace
{
struct WorldBox
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Gives the world-aligned box around all eight corners, so a turned collider yields bounds larger
// than itself: a 1 by 1 footprint turned 45 degrees measures about 1.41 by 1.41.
WorldBox BoundsOf(const Engine::BoxCollider& box)
{
    const Engine::Transform& transform = box.GetTransform();
    // Starting inverted lets the first corner set both ends.
    WorldBox bounds{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the index picks a side on one axis: corner 5 (binary 101) gives (+0.5, -0.5,
        // +0.5).
        const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 world = transform.TransformPoint(box.Center() + sign * box.Size());
        bounds.min = glm::min(bounds.min, world);
        bounds.max = glm::max(bounds.max, world);
    }
    return bounds;
}
} // namespace

void LadderView::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "Point", point);
}

void LadderView::Inject(Engine::Injection& injection)
{
    injection.Get(joystickController);
    injection.Get(inputController);
    injection.Get(settings);
}

void LadderView::Start()
{
    std::vector<std::string> problems;
    CheckAuthored(Owner().GetTransform().Root().Owner(), problems);
    for (const std::string& problem : problems)
        Engine::Log::ErrorFrom("LadderView", "{} {}", Owner().Description(), problem);
}

void LadderView::OnEnter(HumanPlayerController& player)
{
    // A new visit starts from zero, so steering time gathered in an earlier one doesn't count.
    playerController = &player;
    steeringIntoLadderTime = 0.0f;
}

void LadderView::OnExit(HumanPlayerController& player)
{
    // The exit of a player other than the remembered one must not end the current visit.
    if (playerController.Get() != &player)
        return;
    // Cleared before Exit is raised, so listeners already see no player on the ladder.
    playerController = nullptr;
    Exit.Invoke();
}

void LadderView::Update()
{
    HumanPlayerController* player = playerController.Get();
    if (player == nullptr || !inputController.IsValid() || !inputController->IsTouching() ||
        !joystickController.IsValid() || !(joystickController->Magnitude() > 0.0f))
        return;
    const glm::vec2 direction = joystickController->Direction();
    const float length = glm::length(direction);
    // This is the cosine of the angle to screen up. A stick at (0.3, 0.9) gives about 0.949, above
    // cos 20° = 0.940, so it counts. A direction of almost no length gets -1, which fails the test
    // and avoids dividing by zero.
    const float cosine = length > 1e-6f ? direction.y / length : -1.0f;
    // Compared as cosines, with a hair of slack so a stick authored at
    // exactly 20° counts whatever the rounding.
    if (cosine >= std::cos(glm::radians(cMaxSteeringAngle)) - 1e-6f)
        steeringIntoLadderTime += GetWorld().GetTime().DeltaTime();
    else
        steeringIntoLadderTime = 0.0f;
    if (settings && steeringIntoLadderTime >= settings->ladderEnterDelay)
    {
        // Reset before the request, so a stick that stays up asks again only after another full
        // delay.
        steeringIntoLadderTime = 0.0f;
        player->TryClimbLadder(*this);
    }
}

void LadderView::CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const
{
    if (!point.IsValid())
    {
        problems.push_back("has no Point: the climbing line is missing");
        return;
    }
    const Engine::GameObject& volumeObject = colliderRelay.IsValid() ? colliderRelay->Owner() : Owner();
    const auto* trigger = volumeObject.GetComponent<Engine::BoxCollider>();
    if (trigger == nullptr || !trigger->IsTrigger())
    {
        problems.push_back("has no box trigger on \"" + volumeObject.Name() + "\": no one can stand in it");
        return;
    }
    const WorldBox volume = BoundsOf(*trigger);
    const glm::vec3 line = point->GetTransform().Position();
    // Only x and z are compared, since the point's height plays no part in where the line stands.
    if (line.x < volume.min.x || line.x > volume.max.x || line.z < volume.min.z || line.z > volume.max.z)
        problems.push_back("its Point lies outside its trigger: a climber would leave it at once");
    if (std::abs(trigger->GetTransform().Up().y) < 0.999f)
        problems.push_back("its trigger is tilted: the climb would not leave it through the top");

    // The top must lead out of the trigger onto a floor: a "Ground" box
    // whose top lies at most a short drop below the trigger's top, just
    // ahead of the climbing line.
    glm::vec3 forward = Owner().GetTransform().Forward();
    // Flattened so that the step ahead is horizontal; a forward that was vertical leaves almost
    // nothing to normalize and is reported instead.
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f)
    {
        problems.push_back("its forward points straight up or down: it must face the climb");
        return;
    }
    forward = glm::normalize(forward);
    // The spot is 0.6 ahead of the line; only its x and z are used below, while height is judged
    // against the trigger's top.
    const glm::vec3 step = glm::vec3(line.x, volume.max.y, line.z) + forward * cTopStepDistance;
    const int ground = Engine::LayerTable::Project().FindLayer("Ground");
    bool leadsOut = false;
    root.Walk(
        [&](Engine::GameObject& object)
        {
            if (leadsOut)
                return false;
            if (object.Layer() == ground)
                for (const auto* box : object.GetComponents<Engine::BoxCollider>())
                {
                    // A trigger box isn't solid and can't serve as a floor.
                    if (box->IsTrigger())
                        continue;
                    const WorldBox floor = BoundsOf(*box);
                    // With the trigger's top at y = 3, a floor whose top lies between 2 and 3.05
                    // passes; the 0.05 is slack for a floor level with the top or just above it.
                    leadsOut = leadsOut ||
                               (step.x >= floor.min.x && step.x <= floor.max.x && step.z >= floor.min.z &&
                                step.z <= floor.max.z && floor.max.y <= volume.max.y + 0.05f &&
                                floor.max.y >= volume.max.y - cTopMaxDrop);
                }
            return true;
        });
    if (!leadsOut)
        problems.push_back("its top does not lead out of its trigger onto \"Ground\": there must be a floor "
                           "just ahead of the climbing line, at most 1 m below the trigger's top");
}

} // namespace DefaultNamespace
