/*
 * Works out the off-screen points for the vertical slide, from the element's height and the
 * reference resolution of the canvas scaler above it.
 */
#include "library/Screens/Animators/VerticalScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(VerticalScreenElementAnimator);

void VerticalScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractMoveScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "showFrom", showFrom);
    Engine::Field(visitor, "hideTo", hideTo);
}

glm::vec2 VerticalScreenElementAnimator::ScreenSize() const
{
    const auto* scaler = Owner().GetComponentInParent<Engine::CanvasScaler>(true);
    // Without a scaler among the parents, a 1080 by 1920 portrait layout is assumed.
    return scaler ? scaler->ReferenceResolution() : glm::vec2(1080.0f, 1920.0f);
}

glm::vec2 VerticalScreenElementAnimator::OffScreen(VerticalDirections direction) const
{
    if (!rect.IsValid())
        return defaultPosition;
    const float height = rect->Height();
    // For a 200-high element and a 1920-high reference, Up gives 200 and Down gives -2120.
    const float y = direction == VerticalDirections::Up ? height : -ScreenSize().y - height;
    return {rect->AnchoredPosition().x, y};
}

} // namespace LibraryOrlix::Screens
