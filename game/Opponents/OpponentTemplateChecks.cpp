// What `--validate` asks of a template with an opponent beyond its fields
// being well formed. Each of these would load and then fail quietly in play:
// an opponent without a gun never shoots, without its installer it has no
// states and never moves, without a follower its path is ignored, and a
// path of fewer than two points goes nowhere — a level that cannot be lost
// or looks broken, with nothing in the log of the shipped game.
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/ComputerPlayerInstaller.h"

#include "engine/content/AssetValidator.h"
#include "engine/scene/LayerTable.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <string>

namespace DefaultNamespace
{
namespace
{

void CheckOpponent(ComputerPlayerController& opponent, const std::string& file, Engine::LoadErrors& errors)
{
    Engine::GameObject& object = opponent.Owner();
    const std::string at = "\"" + object.Name() + "\"";
    if (!opponent.attributeWeaponControllerPrefab.IsValid())
        errors.push_back(
            {file, at, "the opponent has no attributeWeaponControllerPrefab (its gun): it never shoots"});
    if (object.GetComponent<ComputerPlayerInstaller>() == nullptr)
        errors.push_back(
            {file, at, "the opponent has no ComputerPlayerInstaller beside it: it has no states"});
    if (object.GetComponent<Engine::SplineFollower>() == nullptr)
        errors.push_back({file, at, "the opponent has no SplineFollower: it could never patrol"});
    if (!opponent.colliderController.IsValid())
        errors.push_back({file, at, "the opponent has no colliderController (its capsule)"});
    if (opponent.splinePath.IsValid() && opponent.splinePath->Points().size() < 2)
        errors.push_back(
            {file, at, "the opponent's splinePath has fewer than two points: its patrol goes nowhere"});
    const int layer = Engine::LayerTable::Project().FindLayer("Computer Player");
    if (layer >= 0 && object.Layer() != layer)
        errors.push_back(
            {file, at, "the opponent is not on the \"Computer Player\" layer: attacks and bombs miss it"});
}

const bool cOpponentTemplateChecksRegistered = []
{
    Engine::AssetValidator::RegisterContentCheck(
        "opponents", Engine::AssetValidator::EContentScope::Templates,
        [](Engine::Resources&, Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
        {
            for (ComputerPlayerController* opponent :
                 root.GetComponentsInChildren<ComputerPlayerController>(true))
                CheckOpponent(*opponent, file, errors);
        });
    return true;
}();

} // namespace
} // namespace DefaultNamespace
