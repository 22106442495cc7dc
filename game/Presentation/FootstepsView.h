#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
class SpriteRenderer;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{
struct Settings;
}

namespace DefaultNamespace::Assets::Game::Scripts
{

// The tutorial's trail of footprints on the ground: while playing, the prints
// light up one after the other from near to far (by world z) and fade back to
// a faint trace, over and over.
//
// Dependencies: Settings and Engine::TweenManager (both required). Main
// thread only.
class FootstepsView final : public Engine::Component
{
    VL_COMPONENT(FootstepsView)
public:
    FootstepsView() = default;
    FootstepsView(const FootstepsView& other) : Engine::Component(other) {}

    void Inject(Engine::Injection& injection) override;

    void TogglePlay(bool play);
    bool IsPlaying() const { return isPlaying; }
    void UpdateAllFootstepAlpha(float alpha);
    std::size_t FootstepCount() const { return footsteps.size(); }
    // Footprint `index` in trail order (nearest first); null when gone.
    Engine::SpriteRenderer* Footstep(std::size_t index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine FootprintRoutine();
    void SetAlpha(std::size_t index, float alpha);

    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> mTweens;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> footsteps;
    std::vector<Engine::Sequence> mStepTweens;
    Engine::Tween mSharedTween;
    Engine::RoutineId mRoutine;
    bool isPlaying = false;
};

} // namespace DefaultNamespace::Assets::Game::Scripts
