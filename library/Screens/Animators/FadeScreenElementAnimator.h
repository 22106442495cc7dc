#pragma once

#include "library/Screens/Animators/AbstractFadeScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::Screens
{

// Fades the target object's image when it has one (keeping its colour),
// else its interface group (added when it has neither).
class FadeScreenElementAnimator final : public AbstractFadeScreenElementAnimator
{
    VL_COMPONENT(FadeScreenElementAnimator)

public:
    static constexpr const char* Title = "Fade";

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::GameObject> target;

protected:
    void OnConstructed() override;
    void OnInitialize() override;
    float GetAlpha() override;
    void ApplyAlpha(float alpha) override;
};

} // namespace LibraryOrlix::Screens
