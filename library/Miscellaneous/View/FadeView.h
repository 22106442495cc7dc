#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class TweenManager;
class UiImage;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::View
{

// An image that fades in to its authored alpha and out to nothing, switching
// its object off once faded out so that it costs nothing while hidden.
//
// Dependencies: Engine::TweenManager (required). Main thread only.
class FadeView final : public Engine::Component
{
    VL_COMPONENT(FadeView)
public:
    FadeView() = default;
    FadeView(const FadeView& other) : Engine::Component(other) {}

    void Inject(Engine::Injection& injection) override;

    // The image on this object, found on first use (its alpha then read as
    // the faded-in alpha).
    Engine::UiImage* Image();
    // A request for the state it is already in (or heading to) does nothing.
    void Fade(bool fade, float duration);
    bool IsFadedIn() const { return fade; }
    float FadeAlpha() const { return fadeAlpha; }

private:
    Engine::Ref<Engine::UiImage> image;
    bool mImageSearched = false;
    float fadeAlpha = 1.0f;
    bool fade = false;
    Engine::Tween mTween;
    std::shared_ptr<Engine::TweenManager> mTweens;
};

} // namespace LibraryOrlix::Miscellaneous::View
