/*
 * Supplies the alpha access for the fade base class, working on a target object that defaults to
 * the animator's owner. GetAlpha and ApplyAlpha look for an image first and a canvas group second,
 * and must keep the same order so that the alpha read is the one later written.
 */
#include "library/Screens/Animators/FadeScreenElementAnimator.h"

#include "engine/scenes/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(FadeScreenElementAnimator);

void FadeScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractFadeScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "target", target);
}

void FadeScreenElementAnimator::OnConstructed()
{
    target = &Owner();
    // The present alpha becomes the shown end: an image at 0.6 gives {0, 0.6}, so a show doesn't
    // make it opaque.
    fade = {0.0f, GetAlpha()};
}

void FadeScreenElementAnimator::OnInitialize()
{
    AbstractFadeScreenElementAnimator::OnInitialize();
    if (!target.IsValid())
        target = &Owner();
}

float FadeScreenElementAnimator::GetAlpha()
{
    Engine::GameObject& object = target.IsValid() ? *target : Owner();
    if (auto* image = object.GetComponent<Engine::UiImage>())
        return image->Alpha();
    if (auto* group = object.GetComponent<Engine::CanvasGroup>())
        return group->Alpha();
    // With neither component the object counts as opaque.
    return 1.0f;
}

void FadeScreenElementAnimator::ApplyAlpha(float alpha)
{
    Engine::GameObject& object = target.IsValid() ? *target : Owner();
    if (auto* image = object.GetComponent<Engine::UiImage>())
    {
        glm::vec4 colour = image->Color();
        colour.a = alpha;
        image->SetColor(colour);
        return;
    }
    auto* group = object.GetComponent<Engine::CanvasGroup>();
    // The added group stays on the object, so later steps find it.
    if (group == nullptr)
        group = object.AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(alpha);
}

} // namespace LibraryOrlix::Screens
