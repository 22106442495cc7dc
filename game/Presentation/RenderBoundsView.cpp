/*
 * Computes the outline box afresh on each call and stores nothing but the colour.
 */
#include "game/Presentation/RenderBoundsView.h"

#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace::LibraryOrlix::Scripts::Miscellaneous::View
{

VL_REGISTER_COMPONENT(RenderBoundsView);

void RenderBoundsView::Reflect(Engine::FieldVisitor& visitor)
{
    // The colour passes through a vec4 in both directions, so a value the visitor writes into rgba
    // reaches color afterwards.
    glm::vec4 rgba = color.ToVec4();
    Engine::Field(visitor, "color", rgba);
    color = {rgba.r, rgba.g, rgba.b, rgba.a};
}

std::optional<Engine::Bounds> RenderBoundsView::OutlinedBounds() const
{
    return ::LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects::CalculateBounds(Owner());
}

} // namespace DefaultNamespace::LibraryOrlix::Scripts::Miscellaneous::View
