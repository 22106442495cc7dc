#pragma once

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace Engine
{

// Camera-facing geometry built on the CPU each frame for lines, particles
// and sprites, in world space, appended to one vertex/index stream.
struct GeometryStream
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
};

namespace DynamicGeometry
{
// Returns false when the line has fewer than two distinct points.
bool AppendLine(const LineDraw& line, const CameraView& camera, GeometryStream& out);
// Alpha-blended systems are sorted back to front when `sortBackToFront`.
void AppendParticles(const ParticleDraw& draw, const CameraView& camera, bool sortBackToFront,
                     GeometryStream& out);
void AppendSprite(const SpriteDraw& sprite, const CameraView& camera, GeometryStream& out);
} // namespace DynamicGeometry

} // namespace Engine
