#pragma once

#include "game/Player/PlayerInstaller.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <string>

namespace DefaultNamespace
{

// The player's own context: its controller, its state machine, every state
// it can enter (a fresh object per start; the thumb-steered ones each with
// a context of their own), the body that clears debris around it, and the
// limbs the attack clips name.
class HumanPlayerInstaller final : public PlayerInstaller
{
    VL_COMPONENT(HumanPlayerInstaller)

public:
    // Limb identifiers as the attack clips pass them, with the rig node
    // each one names.
    static constexpr const char* cLimbs[][2] = {
        {"HandL", "LeftHandPoint"},  {"HandR", "RightHandPoint"},          {"FootL", "LeftFootPoint"},
        {"FootR", "RightFootPoint"}, {"throwableContainer", "WeaponHand"},
    };

    Engine::Ref<Engine::GameObject> deadPlayerCollider;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void InstallBindings(Engine::Container& container) override;

private:
    void BindLimb(Engine::Container& container, const std::string& id, const std::string& nodeName);
};

} // namespace DefaultNamespace
