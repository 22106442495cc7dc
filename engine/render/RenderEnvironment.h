#pragma once

#include "engine/render/Color.h"

#include <glm/vec3.hpp>

namespace Engine
{

struct DirectionalLight
{
    bool enabled = true;
    // The direction the light travels (world space), e.g. down and forward.
    glm::vec3 direction{0.3f, -0.8f, 0.5f};
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f; // 0: no darkening, 1: only ambient in shadow
};

// Scene-wide lighting and fog, set once per frame by whoever owns the scene.
struct RenderEnvironment
{
    DirectionalLight light;
    // Hemisphere ambient: normals facing up get `ambientSky`, down `ambientGround`.
    Color ambientSky{0.55f, 0.6f, 0.7f, 1.0f};
    Color ambientGround{0.35f, 0.33f, 0.3f, 1.0f};
    bool fog = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float fogStart = 20.0f; // linear fog by distance from the camera, world units
    float fogEnd = 120.0f;
};

} // namespace Engine
