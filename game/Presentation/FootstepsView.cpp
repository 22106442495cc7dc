/*
 * Runs two kinds of fade over the same sprites: a shared one that moves the whole trail, and one
 * sequence per print that a routine starts in turn. Awake fills footsteps and gives mStepTweens
 * the same size, so an index means the same print in both. TogglePlay starts or ends the playing
 * state, and its shared fade skips a print whose own sequence is active, so the two don't compete
 * for one alpha.
 */
#include "game/Presentation/FootstepsView.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace DefaultNamespace::Assets::Game::Scripts
{

VL_REGISTER_COMPONENT(FootstepsView);

namespace
{
constexpr float cToggleFadeSeconds = 0.5f;
}

void FootstepsView::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(mTweens);
}

void FootstepsView::Awake()
{
    std::vector<Engine::SpriteRenderer*> found;
    for (Engine::Transform* child : GetTransform().Children())
        for (Engine::SpriteRenderer* sprite :
             child->Owner().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            found.push_back(sprite);
    // The trail order is fixed here: a print moved later keeps its index, and prints at equal z
    // stay in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](Engine::SpriteRenderer* a, Engine::SpriteRenderer* b)
                     { return a->GetTransform().Position().z < b->GetTransform().Position().z; });
    for (Engine::SpriteRenderer* sprite : found)
        footsteps.emplace_back(sprite);
    mStepTweens.resize(footsteps.size());
    UpdateAllFootstepAlpha(0.0f);
}

void FootstepsView::OnDestroy()
{
    mSharedTween.Kill();
    for (Engine::Sequence& step : mStepTweens)
        step.Kill();
}

Engine::SpriteRenderer* FootstepsView::Footstep(std::size_t index) const
{
    return index < footsteps.size() ? footsteps[index].Get() : nullptr;
}

// Writes the whole colour, so a tint on the sprite is replaced by white. An index out of range or
// a sprite that is gone is ignored.
void FootstepsView::SetAlpha(std::size_t index, float alpha)
{
    if (Engine::SpriteRenderer* sprite = Footstep(index))
        sprite->color = Engine::Color(1.0f, 1.0f, 1.0f, alpha);
}

void FootstepsView::UpdateAllFootstepAlpha(float alpha)
{
    for (std::size_t i = 0; i < footsteps.size(); ++i)
        SetAlpha(i, alpha);
}

void FootstepsView::TogglePlay(bool play)
{
    isPlaying = play;
    mSharedTween.Kill();
    // A print still lighting up would finish at the faint trace and stay
    // visible after the trail was switched off.
    if (!play)
        for (Engine::Sequence& step : mStepTweens)
            step.Kill();
    if (mTweens && settings)
        mSharedTween = mTweens
                           ->FromTo<float>(
                               [this](const float& alpha)
                               {
                                   // A print lighting up is left to its own fade, or
                                   // the trail's first print would stay dark while
                                   // the trail fades in.
                                   for (std::size_t i = 0; i < footsteps.size(); ++i)
                                       if (!mStepTweens[i].IsActive())
                                           SetAlpha(i, alpha);
                               },
                               0.0f, play ? settings->footstepMinimumAlpha : 0.0f, cToggleFadeSeconds)
                           .SetLink(Engine::ObjectTarget(*this));
    if (play && !footsteps.empty() && mTweens && settings)
    {
        // One trail at a time: a second play while the first still runs
        // would light two prints per step.
        StopRoutine(mRoutine);
        mRoutine = StartRoutine(FootprintRoutine());
    }
}

Engine::Routine FootstepsView::FootprintRoutine()
{
    // isPlaying is read again only after a wait, so a routine that was switched off ends at its
    // next wake-up.
    for (std::size_t step = 0; isPlaying; ++step)
    {
        // Wraps round the trail: with 5 prints, step 7 lights index 2. TogglePlay starts the
        // routine only when there are prints, since an empty list would make this a division by
        // zero.
        const std::size_t index = step % footsteps.size();
        mStepTweens[index].Kill();
        if (Engine::SpriteRenderer* sprite = Footstep(index))
        {
            auto setter = [this, index](const float& alpha) { SetAlpha(index, alpha); };
            Engine::Sequence sequence = mTweens->CreateSequence();
            // Fades up from the current alpha because a print can come round before its sequence
            // has ended: 4 prints at an interval of 0.25 s leave 1 s for each. A fixed start value
            // would make such a print jump.
            sequence
                .Append(
                    mTweens->FromTo<float>(setter, sprite->color.a, 1.0f, settings->footstepAppearDuration))
                .AppendInterval(settings->footstepStayDuration)
                .Append(mTweens->FromTo<float>(setter, 1.0f, settings->footstepMinimumAlpha,
                                               settings->footstepDisappearDuration));
            sequence.SetLink(Engine::ObjectTarget(*this));
            mStepTweens[index] = sequence;
        }
        // Waits even when the print is gone, which keeps the rhythm and stops the loop from
        // spinning without a pause.
        co_await Engine::WaitSeconds(settings->footstepInterval);
    }
}

} // namespace DefaultNamespace::Assets::Game::Scripts
