#include "library/Screens/Animators/HorizontalScreenElementAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace LibraryOrlix::Screens
{

VL_REGISTER_COMPONENT(HorizontalScreenElementAnimator);

void HorizontalScreenElementAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractMoveScreenElementAnimator::Reflect(visitor);
    Engine::Field(visitor, "showFrom", showFrom);
    Engine::Field(visitor, "hideTo", hideTo);
}

glm::vec2 HorizontalScreenElementAnimator::OffScreen(HorizontalDirections direction) const
{
    if (!rect.IsValid())
        return defaultPosition;
    // The width of the canvas the element is laid out in (canvas units, as
    // anchored positions are), so the element leaves the view at any window
    // size, not only at the reference one.
    const Engine::Canvas* canvas = Owner().GetComponentInParent<Engine::Canvas>(true);
    const float screenWidth = canvas ? canvas->Size().x : 0.0f;
    const float width = rect->Width();
    const float x = direction == HorizontalDirections::Right ? screenWidth + width : -width;
    return {x, rect->AnchoredPosition().y};
}

} // namespace LibraryOrlix::Screens
