/*
 * Draws a canvas as one indexed mesh cut into batches, each with its own texture, and caches the
 * GL objects between calls. Draw sets the program and matrices, has MeshFor bind and if needed
 * refill the canvas's buffers, then walks the batches in order, refreshing each texture whose
 * version or size differs from the cached copy. mDraws counts Draw calls and serves as the clock:
 * it stamps every mesh and texture used, and EvictUnused compares against it. The destructor
 * deletes GL objects, so the context must still be current then.
 */
#include "engine/render/backend/GlCanvasPass.h"

#include "engine/log/Log.h"
#include "engine/render/UiDrawData.h"
#include "engine/render/backend/GlShaderSources.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

namespace Engine
{

namespace
{
const char* const cVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uWorldToClip;
uniform mat4 uCanvasToWorld;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uWorldToClip * uCanvasToWorld * vec4(aPosition, 1.0);
}
)";

// With uAlphaOnly at 1 the red channel becomes the alpha of a white texel, which is how
// single-channel coverage textures are read. The discard limit of 0.002 is below 1/255 (about
// 0.0039), so the faintest 8-bit alpha still draws under an opaque vertex colour.
const char* const cFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTexture;
uniform float uAlphaOnly;
void main()
{
    vec4 texel = texture(uTexture, vUv);
    texel = mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uAlphaOnly);
    oColor = texel * vColor;
    // Most of a glyph's quad and a rounded sprite's corners cover nothing:
    // no blend (a read and a write of the target) for those pixels.
    if (oColor.a < 0.002)
        discard;
}
)";

unsigned int Compile(GLenum stage, const std::string& source)
{
    const unsigned int shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::ErrorFrom("GlCanvasPass", "interface shader does not compile: {}", log);
    }
    return shader;
}
} // namespace

GlCanvasPass::GlCanvasPass(bool gles)
{
    const unsigned int vertex = Compile(GL_VERTEX_SHADER, GlShaderSources::WithHeader(cVertex, gles, false));
    const unsigned int fragment =
        Compile(GL_FRAGMENT_SHADER, GlShaderSources::WithHeader(cFragment, gles, true));
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vertex);
    glAttachShader(mProgram, fragment);
    glLinkProgram(mProgram);
    // The shaders are attached, so this only marks them for deletion; GL frees them together with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    if (!linked)
        Log::ErrorFrom("GlCanvasPass", "interface shader does not link; the interface is not drawn");
    mWorldToClip = glGetUniformLocation(mProgram, "uWorldToClip");
    mCanvasToWorld = glGetUniformLocation(mProgram, "uCanvasToWorld");
    mTexture = glGetUniformLocation(mProgram, "uTexture");
    mAlphaOnly = glGetUniformLocation(mProgram, "uAlphaOnly");
}

GlCanvasPass::~GlCanvasPass()
{
    for (auto& [id, texture] : mTextures)
        glDeleteTextures(1, &texture.id);
    for (auto& [id, mesh] : mMeshes)
    {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteProgram(mProgram);
}

// Returns with the canvas's vertex array left bound, which the glDrawElements calls in Draw depend
// on. The attribute layout is recorded once, at creation: later uploads refill the same buffer
// names, so the recorded pointers stay valid.
GlCanvasPass::GpuMesh& GlCanvasPass::MeshFor(const UiCanvasDraw& canvas)
{
    GpuMesh& mesh = mMeshes[canvas.id.Value()];
    if (mesh.vao == 0)
    {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
    }
    else
        glBindVertexArray(mesh.vao);
    mesh.lastFrame = mDraws;
    // The uploaded flag covers the first use: a new entry starts at version 0, which a canvas
    // could also report, and comparing versions alone would then leave its buffers empty.
    if (!mesh.uploaded || mesh.version != canvas.version)
    {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.mesh.vertices.size() * sizeof(UiVertex)),
                     canvas.mesh.vertices.data(), GL_DYNAMIC_DRAW);
        // The element buffer is part of the vertex array's state: bound
        // above, so this upload lands in this canvas's own buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(canvas.mesh.indices.size() * sizeof(std::uint32_t)),
                     canvas.mesh.indices.data(), GL_DYNAMIC_DRAW);
        mesh.version = canvas.version;
        mesh.uploaded = true;
        ++mMeshUploads;
    }
    return mesh;
}

void GlCanvasPass::EvictUnused()
{
    // Textures and canvases not drawn for a long while (a closed shop's
    // atlas, a destroyed screen) go.
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        // The age is measured in Draw calls, not frames: with three canvases drawn per frame, 600
        // draws are 200 frames. As the check runs at multiples of 600, an entry last used at draw
        // 599 goes at draw 1200 (age 601), while one used at draw 600 stays until 1800.
        if (mDraws - it->second.lastFrame > 600)
        {
            glDeleteTextures(1, &it->second.id);
            it = mTextures.erase(it);
        }
        else
            ++it;
    }
    for (auto it = mMeshes.begin(); it != mMeshes.end();)
    {
        if (mDraws - it->second.lastFrame > 600)
        {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = mMeshes.erase(it);
        }
        else
            ++it;
    }
}

int GlCanvasPass::Draw(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest)
{
    // An empty canvas leaves before mDraws moves, so it neither ages the cached objects nor
    // touches GL state.
    if (canvas.mesh.indices.empty() || mProgram == 0)
        return 0;
    ++mDraws;
    glUseProgram(mProgram);
    glUniformMatrix4fv(mWorldToClip, 1, GL_FALSE, glm::value_ptr(worldToClip));
    glUniformMatrix4fv(mCanvasToWorld, 1, GL_FALSE, glm::value_ptr(canvas.canvasToWorld));
    glUniform1i(mTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    MeshFor(canvas);

    if (depthTest)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    else
        glDisable(GL_DEPTH_TEST);
    // The interface tests depth at most and does not write it, so overlapping quads of one canvas
    // blend in batch order instead of hiding each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75. The colour factors would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int calls = 0;
    for (const UiBatch& batch : canvas.batches)
    {
        const UiTexture* texture = batch.texture;
        if (!texture || batch.indexCount == 0)
            continue;
        GpuTexture& gpu = mTextures[texture->Id()];
        if (gpu.id == 0)
            glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        // A new entry holds version 0 while a UiTexture starts at 1, so the first use uploads.
        if (gpu.version != texture->Version() || gpu.width != texture->Width() ||
            gpu.height != texture->Height())
        {
            const bool alpha = texture->Format() == EUiTextureFormat::Alpha8;
            // GL assumes rows padded to 4 bytes by default. An Alpha8 texture 5 pixels wide has
            // 5-byte rows, which would be read as 8 and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                         alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gpu.version = texture->Version();
            gpu.width = texture->Width();
            gpu.height = texture->Height();
            gpu.alphaOnly = alpha;
        }
        gpu.lastFrame = mDraws;
        glUniform1f(mAlphaOnly, gpu.alphaOnly ? 1.0f : 0.0f);
        // The last argument is a byte offset into the bound index buffer: firstIndex 6 becomes 6 *
        // 4 = 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // Unbinding keeps later element buffer binds from changing this canvas's vertex array. Depth
    // writes must come back on because glClear leaves the depth buffer alone while they are
    // masked.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    if (mDraws % 600 == 0)
        EvictUnused();
    return calls;
}

} // namespace Engine
