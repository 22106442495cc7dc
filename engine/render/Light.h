#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace Engine
{

// The scene's directional light, shining along its object's +z. The render
// system uses the first enabled one it finds.
class Light final : public Component
{
    VL_COMPONENT(Light)
public:
    static constexpr bool cDisallowMultiple = true;

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;

    void Reflect(FieldVisitor& visitor) override
    {
        Field(visitor, "intensity", intensity);
        Field(visitor, "shadows", shadows);
        Field(visitor, "shadowStrength", shadowStrength);
    }
};

} // namespace Engine
