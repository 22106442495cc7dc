#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

#include <optional>

namespace DefaultNamespace::LibraryOrlix::Scripts::Miscellaneous::View
{

// An authoring aid: marks an object whose combined visible bounds a scene
// tool should outline in `color` (checking that a level's geometry is where
// the continue placement expects it). The running game draws nothing for it.
class RenderBoundsView final : public Engine::Component
{
    VL_COMPONENT(RenderBoundsView)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::Color color = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);

    // The box to outline: every drawn renderer of the object and its active
    // descendants, particles left out; none when nothing renders.
    std::optional<Engine::Bounds> OutlinedBounds() const;
};

} // namespace DefaultNamespace::LibraryOrlix::Scripts::Miscellaneous::View
