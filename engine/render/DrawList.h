#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/RenderEnvironment.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

class Material;
class Mesh;
class ParticleEmitter;

// Everything to draw in one frame, gathered by the render system from the
// scene and handed to the renderer. Pointers are borrowed for the duration
// of the Render call only. Layers are the scene's 0..31 and are matched
// against each camera's culling mask.
struct MeshDraw
{
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 localToWorld{1.0f};
    Bounds worldBounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    // Never moves (static batches and static renderers): its shadow can be
    // kept from an earlier frame.
    bool isStatic = false;
    // Skinned meshes: bone i of the mesh's parts is
    // boneMatrices[boneStart + i], from bone space to the space of
    // localToWorld.
    std::uint32_t boneStart = 0;
    std::uint32_t boneCount = 0;
};

// A strip through `points` (world space) that turns to face the camera.
struct LineDraw
{
    std::vector<glm::vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    const Material* material = nullptr; // none: the default line material
    int layer = 0;
};

struct ParticleDraw
{
    const ParticleEmitter* emitter = nullptr;
    glm::mat4 localToWorld{1.0f};
    const Material* material = nullptr; // none: the default particle material
    int layer = 0;
};

// A textured quad; the material's main texture is the sprite.
struct SpriteDraw
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // used unless faceCamera
    glm::vec2 size{1.0f};
    Color color = Color::White();
    bool faceCamera = true;
    const Material* material = nullptr; // none: unlit, alpha blended, white
    int layer = 0;
};

struct DrawList
{
    RenderEnvironment environment;
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;
    std::vector<SpriteDraw> sprites;
    std::vector<glm::mat4> boneMatrices;

    void Clear()
    {
        meshes.clear();
        boneMatrices.clear();
        lines.clear();
        particles.clear();
        sprites.clear();
    }
};

} // namespace Engine
