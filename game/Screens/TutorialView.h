#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class CanvasGroup;
class SignalBus;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace DefaultNamespace::Assets::Game::Scripts
{
class FootstepsView;
}

namespace DefaultNamespace
{

// A hint of the level's first steps ("按住拖动来移动" with its trail of
// footprints on the ground): a world-space group faded in when the level
// starts (when `show`) and out when its lesson is done — the opponent it
// points at falls, or the player reaches the finish — handing over to the
// next hint in its chain.
class TutorialView final : public Engine::Component
{
    VL_COMPONENT(TutorialView)

public:
    static constexpr float cFadeDuration = 0.2f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Ref<TutorialView> nextTutorial;
    bool show = false;
    Engine::Ref<Assets::Game::Scripts::FootstepsView> footstepsView;

    bool IsShowing() const { return isShowing; }
    void ToggleShow(bool value, bool instantly);
    void Finish();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<Engine::CanvasGroup> group;
    Engine::ScopedConnection levelStart;
    Engine::Tween fade;
    bool isShowing = true;
};

} // namespace DefaultNamespace
