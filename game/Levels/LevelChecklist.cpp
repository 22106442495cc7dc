/*
 * Checks a level scene against the layout the session depends on and appends each breach to a list
 * of load errors. Check finds the level roots and leaves scenes without a LevelController alone;
 * for the rest it runs CheckLevel on each root, which passes on to the finish and ground checks,
 * and then looks for cameras and event systems in the whole scene. A Report carries file, level
 * and error list through these steps, so each message names its level and object. The checks
 * collect problems rather than stop at the first. The registration at the end hooks all this into
 * the asset validator.
 */
#include "game/Levels/LevelChecklist.h"

#include "game/Levels/FinishController.h"
#include "game/Levels/LevelContentRules.h"
#include "game/Levels/LevelController.h"
#include "game/Levels/LevelEndController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/HumanPlayerController.h"
#include "library/LevelManagement/Controller/LevelBounds.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/content/AssetValidator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/EventSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace DefaultNamespace
{

namespace
{

using LibraryOrlix::LevelManagement::Controller::LevelBounds;
using LibraryOrlix::LevelManagement::Model::AbstractLevel;

// Carries the collider's local box into world space. The result is compared by its minimum and
// maximum along the world axes, so a turned box counts with the extent around it and not with its
// exact outline.
Engine::Bounds WorldBox(Engine::BoxCollider& box)
{
    return Engine::Bounds::FromCenterSize(box.Center(), box.Size())
        .Transformed(box.GetTransform().LocalToWorld());
}

bool OnLayer(const Engine::GameObject& object, const char* name)
{
    return object.Layer() == Engine::LayerTable::Project().NameToLayer(name);
}

// Ground that moves (a movable cover's body) is not what the level stands on.
bool IsStatic(Engine::Collider& collider)
{
    // The climb starts at the collider's own object and goes up to the root, so a Rigidbody on a
    // distant ancestor also makes the collider count as moving.
    for (Engine::Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent())
        if (t->Owner().GetComponent<Engine::Rigidbody>() != nullptr)
            return false;
    return true;
}

// Turns a broken rule into a load error with a uniform text, such as: level "A": "Chest": the
// rule. It keeps references only, so file, level and error list must outlive it; it is therefore
// made on the spot inside Check and not stored.
class Report
{
public:
    Report(const std::string& file_, Engine::GameObject& level_, Engine::LoadErrors& errors_)
        : file(file_), level(level_), errors(errors_)
    {
    }
    void Add(const Engine::GameObject& object, const std::string& rule)
    {
        errors.push_back(
            {file, "$", fmt::format("level \"{}\": \"{}\": {}", level.Name(), object.Name(), rule)});
    }

private:
    const std::string& file;
    Engine::GameObject& level;
    Engine::LoadErrors& errors;
};

void CheckFinish(Engine::GameObject& root, Report& report)
{
    const std::vector<FinishController*> finishes = root.GetComponentsInChildren<FinishController>(true);
    if (finishes.size() != 1)
    {
        // With no chest or several there is no single place to measure, so the remaining finish
        // checks are skipped.
        report.Add(root, fmt::format("has {} finish chests (FinishController); a level ends at exactly one",
                                     finishes.size()));
        return;
    }
    FinishController& finish = *finishes.front();
    // The sphere the finish itself names comes first; a SphereCollider on the same object is the
    // fallback. Either one must be a trigger to pass.
    Engine::SphereCollider* sphere = finish.TriggerSphere();
    if (sphere == nullptr)
        sphere = finish.Owner().GetComponent<Engine::SphereCollider>();
    if (sphere == nullptr || !sphere->IsTrigger())
        report.Add(finish.Owner(),
                   "the finish needs a sphere trigger (SphereCollider, isTrigger) to be reached");
    // The water is a backdrop far wider than the level: it is no part of
    // where the level lies.
    std::optional<Engine::Bounds> bounds;
    // The box around the level grows renderer by renderer. It starts empty rather than at the
    // origin, because a default box there would pull the centre towards zero. Renderers without
    // bounds add nothing.
    for (Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
    {
        if (OnLayer(renderer->Owner(), "Water"))
            continue;
        if (std::optional<Engine::Bounds> box = renderer->WorldBounds())
        {
            if (bounds)
                bounds->Encapsulate(*box);
            else
                bounds = box;
        }
    }
    if (!bounds)
        return;
    // Only x is compared. With renderers from x -4 to 6 the centre is 1, so a chest at 1.4 passes
    // and one at 1.6 is reported.
    const float centre = bounds->Center().x;
    const float x = finish.GetTransform().Position().x;
    if (std::fabs(x - centre) > LevelChecklist::cFinishCentreTolerance)
        report.Add(
            finish.Owner(),
            fmt::format("the finish stands at x {:.2f}, off the level's centre x {:.2f}: the next level is "
                        "laid at the player's x at the chest, so levels would drift sideways",
                        x, centre));
}

// Gathers the solid, unmoving "Ground" boxes first and then uses them twice: to see that the
// player starts on one, and to see that a kill zone lies below them all. Without such a box both
// questions are void, so it reports that and returns.
void CheckGround(Engine::GameObject& root, Report& report)
{
    std::vector<Engine::Bounds> ground;
    for (Engine::BoxCollider* box : root.GetComponentsInChildren<Engine::BoxCollider>(true))
    {
        if (box->IsTrigger() || !IsStatic(*box))
            continue;
        const Engine::Bounds world = WorldBox(*box);
        if (OnLayer(box->Owner(), "Ground"))
        {
            ground.push_back(world);
            continue;
        }
        // A wide, flat-topped static box is something to walk on.
        const glm::vec3 size = world.Size();
        // Both sides must reach 1.5 and the renderer must sit on the collider's own object. A
        // visible 2 by 2 box on another layer is reported, while a wall 4 long and 1 thick is not.
        if (size.x >= 1.5f && size.z >= 1.5f && box->Owner().GetComponent<Engine::MeshRenderer>() != nullptr)
            report.Add(box->Owner(),
                       "a walkable surface must be on the layer \"Ground\" (the ground test, gems "
                       "and the revive's safe places look for it)");
    }
    if (ground.empty())
    {
        report.Add(root, "has no solid collider on the layer \"Ground\" to walk on");
        return;
    }
    for (HumanPlayerController* player : root.GetComponentsInChildren<HumanPlayerController>(true))
    {
        const glm::vec3 feet = player->GetTransform().Position();
        // One box has to satisfy all the conditions by itself. With the feet at y 0 its top may
        // lie from 0.6 below up to 0.05 above, the small allowance letting soles sink in slightly.
        const bool carried = std::any_of(ground.begin(), ground.end(),
                                         [&](const Engine::Bounds& b)
                                         {
                                             return feet.x >= b.Min().x && feet.x <= b.Max().x &&
                                                    feet.z >= b.Min().z && feet.z <= b.Max().z &&
                                                    b.Max().y <= feet.y + 0.05f &&
                                                    b.Max().y >= feet.y - LevelChecklist::cStartGroundReach;
                                         });
        if (!carried)
            report.Add(player->Owner(), "the player does not start on \"Ground\"");
    }

    // One box around all the ground, so gaps between platforms count as part of the area the kill
    // zone must cover.
    Engine::Bounds walkable = ground.front();
    for (const Engine::Bounds& b : ground)
        walkable.Encapsulate(b);
    bool underAll = false;
    for (LevelEndController* end : root.GetComponentsInChildren<LevelEndController>(true))
        for (Engine::BoxCollider* box : end->Owner().GetComponents<Engine::BoxCollider>())
        {
            if (!box->IsTrigger())
                continue;
            const Engine::Bounds zone = WorldBox(*box);
            // Starts at the highest top and sinks to the lowest one: tops at 0, 2 and -1 give 2 at
            // first and -1 in the end. The zone's own top must then lie below -1.
            float lowestTop = walkable.Max().y;
            for (const Engine::Bounds& b : ground)
                lowestTop = std::min(lowestTop, b.Max().y);
            // A single zone has to reach under the whole area. Two zones that cover one half each
            // do not pass, but further zones beside a sufficient one do no harm.
            underAll = underAll || (zone.Max().y < lowestTop && zone.Min().x <= walkable.Min().x &&
                                    zone.Max().x >= walkable.Max().x && zone.Min().z <= walkable.Min().z &&
                                    zone.Max().z >= walkable.Max().z);
        }
    if (!underAll)
        report.Add(root,
                   "needs a kill zone (a trigger box with LevelEndController) below its lowest ground and "
                   "under all of it, so every fall ends");
}

void CheckLevel(AbstractLevel& level, Report& report)
{
    Engine::GameObject& root = level.Owner();
    if (std::fabs(root.GetTransform().Position().y) > 1e-4f)
        report.Add(root, "the level root must stand at y = 0 (levels are laid at the previous one's height)");

    if (auto* controller = dynamic_cast<LevelController*>(&level))
    {
        // The lower limit of 1 applies to a level without opponents, whose perfect run would
        // otherwise score 0 and leave nothing to divide the attained points by.
        const int expected = std::max(1, LevelChecklist::PerfectRunPoints(root));
        if (controller->MaximumAttainablePoints() != expected)
            report.Add(root, fmt::format("maximumAttainablePoints is {}, a perfect run scores {} (one per "
                                         "opponent, two for one felled in a chain; at least 1)",
                                         controller->MaximumAttainablePoints(), expected));
    }
    if (root.GetComponentsInChildren<Engine::MeshRenderer>(true).empty())
        report.Add(root, "has no visible geometry (mesh renderers); the continue places levels by it");
    CheckFinish(root, report);
    CheckGround(root, report);
    if (root.GetComponentsInChildren<LevelBounds>(true).empty())
        report.Add(root, "has no LevelBounds to keep what flies off it inside");
    for (Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (renderer->isStatic)
            report.Add(renderer->Owner(),
                       "static batching pins geometry, and a level root is moved at a continue");
}

} // namespace

// Uses the same rule as the level controller's count during play, so the two must change together.
// Three opponents with DeathInChain 0, 1 and 2 give 1 + 1 + 2 = 4 points.
int LevelChecklist::PerfectRunPoints(Engine::GameObject& levelRoot)
{
    int points = 0;
    for (ComputerPlayerController* opponent :
         levelRoot.GetComponentsInChildren<ComputerPlayerController>(true))
        points += opponent->DeathInChain() > 1 ? 2 : 1;
    return points;
}

void LevelChecklist::Check(Engine::GameObject& scene, const std::string& file, Engine::LoadErrors& errors)
{
    const std::vector<AbstractLevel*> levels = scene.GetComponentsInChildren<AbstractLevel>(true);
    // One LevelController among the roots is enough to have the entire scene checked, including
    // roots of other level types. It also means the list is not empty from here on, which the uses
    // of its first element below depend on.
    const bool gameLevel = std::any_of(levels.begin(), levels.end(),
                                       [](AbstractLevel* l) { return dynamic_cast<LevelController*>(l); });
    if (!gameLevel)
        return;
    if (levels.size() != 1)
        errors.push_back(
            {file, "$", fmt::format("{} level roots; a level scene holds exactly one", levels.size())});
    // A wrong number of roots does not end the check: each root is still examined with a report of
    // its own.
    for (AbstractLevel* level : levels)
    {
        Report report(file, level->Owner(), errors);
        CheckLevel(*level, report);
    }
    // The main scene owns these; a level's copy would take over the coin
    // flight's projection or the touches.
    for (Engine::Camera* camera : scene.GetComponentsInChildren<Engine::Camera>(true))
        Report(file, levels.front()->Owner(), errors)
            .Add(camera->Owner(), "a level scene holds no camera (the main scene's is the one)");
    for (Engine::EventSystem* events : scene.GetComponentsInChildren<Engine::EventSystem>(true))
        Report(file, levels.front()->Owner(), errors)
            .Add(events->Owner(), "a level scene holds no event system (the main scene's is the one)");
}

namespace
{
// Registers the check while static objects are initialised, with no call needed from elsewhere.
// The scope also takes in templates, so the path decides what is treated as a level.
const bool gRegistered = []
{
    Engine::AssetValidator::RegisterContentCheck(
        "level checklist", Engine::AssetValidator::EContentScope::ScenesAndTemplates,
        [](Engine::Resources&, Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
        {
            if (LevelContentRules::IsLevelScene(file))
                LevelChecklist::Check(root, file, errors);
        });
    return true;
}();
} // namespace

} // namespace DefaultNamespace
