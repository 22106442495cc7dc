#pragma once

#include "engine/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine
{

// Bounds on what one authored glTF may ask for, so a hostile or broken file
// costs a clear error instead of the process's memory.
struct GltfLimits
{
    std::size_t maxFileBytes = std::size_t(64) << 20; // the file and each buffer it names
    std::size_t maxVertices = std::size_t(1) << 20;
    std::size_t maxIndices = std::size_t(3) << 20;
};

// glTF 2.0 props (.gltf with embedded or neighbouring buffers, or .glb):
// every triangle primitive of the default scene, with its node transforms,
// merged into one mesh with one sub-mesh per primitive (the renderer's
// material slots in the same order). Converted to the engine's left-handed
// frame by mirroring x, which also turns glTF's counter-clockwise front
// faces into our clockwise ones. A primitive's base colour factor becomes
// its vertex colour when it has none of its own; textures and glTF
// materials are not read (materials are the engine's own files).
namespace GltfFile
{
// `folder` is the resource folder the file lies in ("assets/Props"):
// buffers named by a uri must lie below it (no "..", no absolute paths).
// Null with `error` when the file cannot be used.
MeshPtr Read(std::span<const std::uint8_t> bytes, const std::string& name, const std::string& folder,
             std::string& error, const GltfLimits& limits = {});
} // namespace GltfFile

} // namespace Engine
