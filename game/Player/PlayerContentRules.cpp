/*
 * Registers a content check named "player" and carries it out: each HumanPlayerController under a
 * root is examined for the nodes, components and animator parameters it needs, and then the
 * movement settings are loaded once as a trial. A gap adds an entry to the caller's error list and
 * the checks go on where they can, so one run can name several gaps.
 */
#include "game/Player/PlayerContentRules.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/HumanPlayerInstaller.h"
#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/DefaultMoveState.h"
#include "library/Joystick/JoystickPlayerInstaller.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <memory>

namespace DefaultNamespace
{

namespace
{
void Missing(Engine::LoadErrors& errors, const std::string& file, const Engine::GameObject& player,
             const std::string& what)
{
    errors.push_back({file, "$", fmt::format("the player \"{}\" {}", player.Name(), what)});
}

void CheckPlayer(HumanPlayerController& player, const std::string& file, Engine::LoadErrors& errors)
{
    Engine::GameObject& object = player.Owner();
    if (!player.groundedPosition.IsValid())
        Missing(errors, file, object, "has no groundedPosition node: it could never stand on the ground");
    if (!player.aimTarget.IsValid())
        Missing(errors, file, object, "has no AimTarget node: opponents could not aim at it");
    if (!player.colliderController.IsValid())
        Missing(errors, file, object, "has no colliderController (the capsule node)");
    if (!player.dropOverlapSphereController.IsValid())
        Missing(errors, file, object, "has no dropOverlapSphereController node");
    // An empty list starts out as false, and one unset probe turns the answer false. Either way
    // the player gets one error, not one per probe.
    bool reaches = !player.meleeOverlapSphereControllers.empty();
    for (const auto& probe : player.meleeOverlapSphereControllers)
        reaches = reaches && probe.IsValid();
    if (!reaches)
        Missing(errors, file, object, "has a missing or empty meleeOverlapSphereControllers list");
    if (object.GetComponent<Engine::Rigidbody>() == nullptr)
        Missing(errors, file, object, "has no Rigidbody on its root");
    const auto* installer = object.GetComponent<HumanPlayerInstaller>();
    if (installer == nullptr)
        Missing(errors, file, object, "has no HumanPlayerInstaller beside its controller");
    else if (!installer->deadPlayerCollider.IsValid())
        Missing(errors, file, object, "has no deadPlayerCollider template on its HumanPlayerInstaller");

    const auto* animator = object.GetComponent<Engine::Animator>();
    const Engine::AnimatorController* controller = animator ? animator->controller.Get() : nullptr;
    // Without a controller there are no parameters to look up, so the function ends here. This
    // check stands after the others so that their errors are reported first.
    if (controller == nullptr)
    {
        Missing(errors, file, object, "has no Animator with a controller on its root");
        return;
    }
    // A negative index means the name is absent, and each absent name gets its own error.
    for (const auto& [name, type] : HumanPlayerController::RequiredAnimatorParameters())
        if (controller->FindParameter(name) < 0)
            Missing(errors, file, object,
                    fmt::format("has an animator controller \"{}\" without the parameter \"{}\" that the "
                                "player sets",
                                animator->controller.Path(), name));
}

void CheckMovementSettings(Engine::Resources& resources, const std::string& file, Engine::LoadErrors& errors)
{
    // Collected apart from `errors`, so a failed load yields a single entry that quotes just the
    // first reason.
    Engine::LoadErrors reasons;
    std::unique_ptr<Engine::Installer> installer = resources.InstallerAsset(
        AbstractPlayerMoveStateInstaller<DefaultMoveState>::cMovementSettingsAsset, reasons);
    // The cast gives null both for an asset that did not load and for one of another installer
    // type. If `reasons` is empty, the message below ends without a detail. The loaded installer
    // is dropped on return, since only the attempt matters here.
    if (dynamic_cast<LibraryOrlix::Joystick::JoystickPlayerInstaller*>(installer.get()) != nullptr)
        return;
    errors.push_back(
        {file, "$",
         fmt::format("the player's movement settings \"{}\" cannot be loaded as a JoystickPlayerInstaller{}",
                     AbstractPlayerMoveStateInstaller<DefaultMoveState>::cMovementSettingsAsset,
                     reasons.empty() ? std::string() : ": " + reasons.front().Text())});
}
} // namespace

void PlayerContentRules::Check(Engine::Resources* resources, Engine::GameObject& root,
                               const std::string& file, Engine::LoadErrors& errors)
{
    const std::vector<HumanPlayerController*> players =
        root.GetComponentsInChildren<HumanPlayerController>(true);
    for (HumanPlayerController* player : players)
        CheckPlayer(*player, file, errors);
    // Done once per root however many players it holds, as the asset name is the same for all of
    // them. With null resources only the checks on the players themselves run.
    if (!players.empty() && resources != nullptr)
        CheckMovementSettings(*resources, file, errors);
}

namespace
{
// The constant exists for its initialiser, which registers the check during static initialisation,
// so no other code has to call it.
const bool cPlayerContentRulesRegistered = []
{
    Engine::AssetValidator::RegisterContentCheck(
        "player", Engine::AssetValidator::EContentScope::ScenesAndTemplates,
        [](Engine::Resources& resources, Engine::GameObject& root, const std::string& file,
           Engine::LoadErrors& errors) { PlayerContentRules::Check(&resources, root, file, errors); });
    return true;
}();
} // namespace

} // namespace DefaultNamespace
