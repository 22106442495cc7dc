#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <unordered_map>

namespace Engine
{

struct UiCanvasDraw;

// Draws interface canvases: one shader (texture times vertex colour;
// coverage atlases read as white with their alpha). Each canvas keeps its
// own vertex and index buffers, uploaded again only when the canvas
// recomposed its mesh, and textures are uploaded again only when their
// version moves: a still interface costs its draw calls, not a copy of its
// geometry every frame. Lives in the renderer's GL context.
class GlCanvasPass
{
public:
    explicit GlCanvasPass(bool gles);
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    // Returns the number of draw calls made.
    int Draw(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest);

    // Geometry uploads made so far (a canvas that did not change makes none).
    std::uint64_t MeshUploads() const { return mMeshUploads; }
    // Canvas meshes and textures held on the GPU.
    std::size_t Count() const { return mMeshes.size() + mTextures.size(); }

private:
    struct GpuMesh
    {
        unsigned int vao = 0;
        unsigned int vbo = 0;
        unsigned int ibo = 0;
        std::uint64_t version = 0;
        bool uploaded = false;
        std::uint64_t lastFrame = 0;
    };

    GpuMesh& MeshFor(const UiCanvasDraw& canvas);
    void EvictUnused();

    struct GpuTexture
    {
        unsigned int id = 0;
        std::uint32_t version = 0;
        int width = 0;
        int height = 0;
        bool alphaOnly = false;
        std::uint64_t lastFrame = 0;
    };

    unsigned int mProgram = 0;
    int mWorldToClip = -1;
    int mCanvasToWorld = -1;
    int mTexture = -1;
    int mAlphaOnly = -1;
    std::unordered_map<std::uint64_t, GpuMesh> mMeshes;
    std::unordered_map<std::uint64_t, GpuTexture> mTextures;
    std::uint64_t mDraws = 0;
    std::uint64_t mMeshUploads = 0;
};

} // namespace Engine
