#pragma once

#include "engine/render/UiMesh.h"
#include "engine/render/UiTexture.h"

#include <glm/mat4x4.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Engine
{

// A run of consecutive triangles of one canvas that share a texture.
struct UiBatch
{
    const UiTexture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Names one canvas's draw data for the renderer's caches. A copy is a new
// canvas with its own name, so a duplicated canvas never reads the
// original's cached geometry; ids are never reused within a process.
class UiCanvasDrawId
{
public:
    UiCanvasDrawId() : mValue(Next()) {}
    UiCanvasDrawId(const UiCanvasDrawId&) : mValue(Next()) {}
    UiCanvasDrawId& operator=(const UiCanvasDrawId&) { return *this; }
    std::uint64_t Value() const { return mValue; }

private:
    static std::uint64_t Next()
    {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
    std::uint64_t mValue;
};

// Everything one canvas draws, in canvas space: the renderer multiplies by
// `canvasToWorld` and, for overlays, maps world (= screen pixels) to the
// viewport; camera and world canvases go through the camera instead.
// Borrowed texture pointers live as long as the graphics that gave them.
struct UiCanvasDraw
{
    bool overlay = true;
    int sortingOrder = 0;
    glm::mat4 canvasToWorld{1.0f};
    UiMesh mesh;
    std::vector<UiBatch> batches;
    // Bumped when the mesh changed (renderers re-upload only then).
    std::uint64_t version = 0;
    UiCanvasDrawId id;
};

} // namespace Engine
