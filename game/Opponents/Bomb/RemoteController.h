#pragma once

#include "engine/core/Event.h"
#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
class SceneManager;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class GameDataManager;
class HumanPlayerController;

// A detonator pad: a trigger in the level. The living player stepping on
// it starts the gameplay screen's bomb countdown (BeginTimer) and hides the
// pad's visible part (its first child, which hovers while it waits);
// stepping off shows it again and stops the countdown. When a countdown
// completes, every enabled pad raises `boom` with its own ID — the bombs of
// that ID go off — and switches itself off.
//
// The pads and the countdown talk through these class-wide events, so a pad
// unsubscribes when it is disabled: pads of an unloaded level never fire.
class RemoteController final : public TriggerPlayerController
{
    VL_COMPONENT(RemoteController)

public:
    static constexpr float cHoverHeight = 0.1f;
    // The career's counter for a pad that went off.
    static constexpr int cCareerBombEvent = 5;

    static Engine::Event<int> boom;
    static Engine::Event<float> BeginTimer;
    static Engine::Event<> StopTimer;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored.
    int ID = 0;
    int Time = 3;

    bool IsPlayerOnPad() const { return playerOnPad; }
    void Boom();

    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController& player) override;

protected:
    // Reports a pad that sets off nothing or shares its ID, naming the pad
    // and its scene: the level would otherwise look fine and never blow up.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // IDs set off while `boom` was being raised, raised after it.
    static std::vector<int> pendingBooms;

    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::SceneManager> scenes;
    Engine::Ref<GameDataManager> gameDataManager;
    Engine::Ref<Engine::GameObject> child;
    Engine::Tween tween;
    Engine::ScopedConnection finishConnection;
    bool playerOnPad = false;
    float childHeight = 0.0f;
};

} // namespace DefaultNamespace
