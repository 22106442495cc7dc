#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <unordered_map>

namespace Engine
{

struct UiCanvasDraw;

// Draws interface canvases: one shader (texture times vertex colour;
// coverage atlases read as white with their alpha), one streamed vertex
// buffer, textures uploaded again only when their version moves. Lives in
// the renderer's GL context.
class GlCanvasPass
{
public:
    explicit GlCanvasPass(bool gles);
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    // Returns the number of draw calls made.
    int Draw(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest);

private:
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
    unsigned int mVao = 0;
    unsigned int mVbo = 0;
    unsigned int mIbo = 0;
    std::unordered_map<std::uint64_t, GpuTexture> mTextures;
    std::uint64_t mDraws = 0;
};

} // namespace Engine
