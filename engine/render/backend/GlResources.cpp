/*
 * Mirrors CPU meshes and textures as GL objects, found by their Id(). BindMesh and BindTexture
 * create what is absent and stamp the entry with the caller's frame number; Evict later measures
 * that stamp against the current frame and deletes what has gone too long unbound. The stream is a
 * GlMesh outside both maps, so Evict leaves it alone: UploadStream refills it and BindStream
 * returns to it after other meshes were bound. The destructor makes no GL calls, so DestroyAll has
 * to run while the context is still current.
 */
#include "engine/render/backend/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace Engine
{
namespace
{
// The limit itself still counts as fresh: an entry last bound in frame 100 survives Evict(400) and
// goes at Evict(401).
constexpr std::uint64_t cEvictAfterFrames = 300;

// Leaves the mesh's vertex array bound on both paths, which BindMesh relies on when it skips its
// own bind. The buffer names survive a re-upload, so the attribute pointers recorded at creation
// stay valid even if the vertex count changes.
void Upload(GlMesh& gpu, const Mesh& mesh)
{
    if (gpu.vao == 0)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The element buffer binding is stored in the vertex array, so the other branch gets it
        // back with the vertex array and rebinds just the array buffer, which is not stored there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        // Attribute pointers capture the array buffer bound at the time of the call, so this has
        // to follow the vbo bind.
        GlSetupVertexLayout();
    }
    else
    {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    if (!mesh.VertexBones().empty())
    {
        // Comes after the vertex upload because it takes over the array buffer binding. Bones are
        // one byte per vertex in a buffer of their own, hence the stride of 1 below.
        if (gpu.bones == 0)
            glGenBuffers(1, &gpu.bones);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.bones);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.VertexBones().size()),
                     mesh.VertexBones().data(), GL_STATIC_DRAW);
        // Whole numbers as floats: GLSL ES 3.00 has integer attributes, but
        // indexing the bone array by a float converted once is as cheap.
        glEnableVertexAttribArray(4);
        // Not normalised: bone 7 arrives as 7.0 and not as 7/255, and the shader turns it back
        // into an index.
        glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
    }
    else if (gpu.bones != 0)
    {
        // The mesh had bones at its last upload and has none now. Attribute 4 must be switched
        // off, or draws would go on fetching from an array with no buffer behind it.
        glDisableVertexAttribArray(4);
        glDeleteBuffers(1, &gpu.bones);
        gpu.bones = 0;
    }
    gpu.version = mesh.Version();
}

// The vao stands for the whole set, as it is created together with vbo and ibo. Resetting to the
// defaults makes a second call harmless and lets a later upload start afresh.
void Free(GlMesh& gpu)
{
    if (gpu.vao != 0)
    {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        if (gpu.bones != 0)
            glDeleteBuffers(1, &gpu.bones);
    }
    gpu = {};
}
} // namespace

// Needs the target vertex array and vertex buffer bound. The locations 0 to 3 must agree with the
// layout qualifiers in the shader prelude; 4 is left to the bones.
void GlSetupVertexLayout()
{
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, unlike the bones: a byte of 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
}

GlResources::~GlResources() = default;

void GlResources::BindMesh(const Mesh& mesh, std::uint64_t frame)
{
    // An unknown id gets an empty entry here, whose zero vao sends it to Upload.
    GlMesh& gpu = mMeshes[mesh.Id()];
    if (gpu.vao == 0 || gpu.version != mesh.Version())
        Upload(gpu, mesh);
    else
        glBindVertexArray(gpu.vao);
    gpu.lastUsedFrame = frame;
}

void GlResources::BindTexture(const Texture& texture, std::uint64_t frame)
{
    GlTexture& gpu = mTextures[texture.Id()];
    gpu.lastUsedFrame = frame;
    // Pixels, wrap and filter are read at the first bind; later binds reuse the GL texture as it
    // was made.
    if (gpu.id != 0)
    {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        return;
    }
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    const Image& image = texture.Pixels();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Image rows are top first; GL's first row is v = 0, the bottom: flip so
    // uv (0, 0) is the image's bottom-left.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    // Four bytes per pixel. With three rows, target rows 0, 1 and 2 are filled from source rows 2,
    // 1 and 0.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                    &flipped[static_cast<std::size_t>(y) * row]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const GLint wrap = texture.Wrap() == ETextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Each case sets the minifying filter, since GL's default expects mipmaps and a texture with a
    // single level would be incomplete under it.
    switch (texture.Filter())
    {
    case ETextureFilter::Nearest:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case ETextureFilter::Bilinear:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case ETextureFilter::Trilinear:
        // Builds the smaller levels from level 0, so it must come after glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    }
}

void GlResources::UploadStream(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices)
{
    if (mStream.vao == 0)
    {
        glGenVertexArrays(1, &mStream.vao);
        glGenBuffers(1, &mStream.vbo);
        glGenBuffers(1, &mStream.ibo);
        glBindVertexArray(mStream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mStream.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mStream.ibo);
        GlSetupVertexLayout();
    }
    // The vertex array has to be bound before the index upload below, which writes to whichever
    // element buffer the bound array holds.
    glBindVertexArray(mStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mStream.vbo);
    // Orphan and refill: the driver may still read last frame's data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

// Expects an earlier UploadStream; until then the name is 0 and this unbinds the current vertex
// array.
void GlResources::BindStream()
{
    glBindVertexArray(mStream.vao);
}

// The frame must not lie behind the stamps: the subtraction is unsigned and would wrap to a huge
// age, freeing entries still in use.
void GlResources::Evict(std::uint64_t frame)
{
    for (auto it = mMeshes.begin(); it != mMeshes.end();)
    {
        if (frame - it->second.lastUsedFrame > cEvictAfterFrames)
        {
            Free(it->second);
            // erase returns the following entry, so the iterator advances by itself only in the
            // other branch.
            it = mMeshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        if (frame - it->second.lastUsedFrame > cEvictAfterFrames)
        {
            glDeleteTextures(1, &it->second.id);
            it = mTextures.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// Leaves empty maps and a zeroed stream, so later binds and uploads would build everything again.
void GlResources::DestroyAll()
{
    for (auto& entry : mMeshes)
        Free(entry.second);
    mMeshes.clear();
    for (auto& entry : mTextures)
        glDeleteTextures(1, &entry.second.id);
    mTextures.clear();
    Free(mStream);
}

} // namespace Engine
