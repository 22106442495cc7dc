/*
 * Finds detonator pads that cannot work as placed and describes each problem in a sentence. One
 * overload examines a single pad and serves RemoteController::Start; the other gathers the results
 * for a whole tree and drops repeats, and serves the content check registered at the bottom. Both
 * walk the tree under the given root, so a bomb outside it does not count.
 */
#include "game/Opponents/Bomb/DetonatorCheck.h"

#include "game/Opponents/Bomb/BombController.h"
#include "game/Opponents/Bomb/RemoteController.h"

#include "engine/content/AssetValidator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

namespace DefaultNamespace
{

namespace
{
// Climbs from the object towards the root and puts each parent's name in front. The root's own
// name is left out: a pad Red under Pads under the root gives "Pads/Red", quotes included.
std::string PathOf(const Engine::GameObject& object, const Engine::GameObject& root)
{
    std::string path = object.Name();
    for (const Engine::Transform* node = object.GetTransform().Parent();
         node != nullptr && &node->Owner() != &root; node = node->Parent())
        path = node->Owner().Name() + "/" + path;
    return "\"" + path + "\"";
}
} // namespace

std::vector<std::string> DetonatorProblems(const RemoteController& pad, Engine::GameObject& root)
{
    std::vector<std::string> problems;
    bool armed = false;
    for (BombController* bomb : root.GetComponentsInChildren<BombController>(true))
        armed = armed || bomb->ID == pad.ID;
    if (!armed)
        problems.push_back(
            fmt::format("the detonator pad {} has ID {}, which no bomb carries: it sets off nothing",
                        PathOf(pad.Owner(), root), pad.ID));
    // One message for each other pad with this ID, so the same pair is also reported from the
    // other side when that pad is examined.
    for (RemoteController* other : root.GetComponentsInChildren<RemoteController>(true))
        if (other != &pad && other->ID == pad.ID)
            problems.push_back(fmt::format("the detonator pads {} and {} share ID {}: give each pad its own",
                                           PathOf(pad.Owner(), root), PathOf(other->Owner(), root), pad.ID));
    return problems;
}

std::vector<std::string> DetonatorProblems(Engine::GameObject& root)
{
    std::vector<std::string> problems;
    const std::vector<RemoteController*> pads = root.GetComponentsInChildren<RemoteController>(true);
    for (std::size_t i = 0; i < pads.size(); ++i)
    {
        for (std::string& problem : DetonatorProblems(*pads[i], root))
        {
            // A shared ID is one problem, not one per pad of the pair.
            bool reported = false;
            for (std::size_t j = 0; j < i && !reported; ++j)
                reported = pads[j]->ID == pads[i]->ID;
            // Only sharing messages are dropped, and they are recognized by the word "share" in
            // the text built above, so the two must change together. If pads A, B and C have ID 4,
            // A already names B and C, and what B and C say about sharing is skipped. A missing
            // bomb is still reported for each pad.
            if (!reported || problem.find("share") == std::string::npos)
                problems.push_back(std::move(problem));
        }
    }
    return problems;
}

namespace
{
// `--validate` checks every scene's pads, reported against the scene's file.
const bool cDetonatorCheckRegistered = []
{
    // Registered while the program's static objects are initialized, through the constant this
    // lambda fills in.
    Engine::AssetValidator::RegisterContentCheck(
        "detonators", Engine::AssetValidator::EContentScope::Scenes,
        [](Engine::Resources&, Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
        {
            for (std::string& problem : DetonatorProblems(root))
                errors.push_back({file, "$", std::move(problem)});
        });
    return true;
}();
} // namespace

} // namespace DefaultNamespace
