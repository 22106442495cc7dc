#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine
{

struct GlMesh
{
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ibo = 0;
    unsigned int bones = 0; // skinned meshes: the bone of each vertex (attribute 4)
    std::uint64_t version = 0;
    std::uint64_t lastUsedFrame = 0;
};

// GPU copies of meshes and textures, made on first use and refreshed when
// a mesh's version moves. Entries unused for a while are freed: the CPU
// objects are shared elsewhere and this cache never learns of their end.
class GlResources
{
public:
    ~GlResources();

    // Binds the mesh's vertex array (uploading it first if needed).
    void BindMesh(const Mesh& mesh, std::uint64_t frame);
    // Binds the texture to the active texture unit.
    void BindTexture(const Texture& texture, std::uint64_t frame);

    // The per-frame stream for camera-facing geometry: uploads and binds.
    void UploadStream(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void BindStream();

    void Evict(std::uint64_t frame);
    // Cached meshes and textures on the GPU.
    std::size_t Count() const { return mMeshes.size() + mTextures.size(); }
    void DestroyAll();

private:
    struct GlTexture
    {
        unsigned int id = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    std::unordered_map<std::uint64_t, GlMesh> mMeshes;
    std::unordered_map<std::uint64_t, GlTexture> mTextures;
    GlMesh mStream;
};

void GlSetupVertexLayout();

} // namespace Engine
