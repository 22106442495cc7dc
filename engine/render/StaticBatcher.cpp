/*
 * Gathers static mesh slots each frame, groups them into sets and turns each set into world-space
 * chunk meshes. The calls must run as Begin, then Add for each renderer, then End; End compares
 * this frame's members with those last built and rebuilds only the sets that differ. Meshes passed
 * to Add have to stay alive until End returns. The draws End appends hold raw pointers to
 * materials and chunk meshes owned by the sets, so a later End that rebuilds or drops a set
 * invalidates them.
 */
#include "engine/render/StaticBatcher.h"

#include "engine/core/Assert.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace Engine
{
namespace
{
using ChunkKey = std::tuple<int, int, int>;

// One chunk's geometry while a set is built.
struct ChunkBuilder
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};
} // namespace

void StaticBatcher::SetChunkSize(float size)
{
    // A refused size leaves the old one in force. NaN fails the comparison too.
    if (!VL_VERIFY(size > 0.0f, "StaticBatcher: chunk size {} refused (must be above 0)", size))
        return;
    // The flag stays up until End, so changing the size and changing it back in between still
    // costs a rebuild.
    mChunkSizeChanged = mChunkSizeChanged || size != mChunkSize;
    mChunkSize = size;
}

void StaticBatcher::Begin()
{
    for (Set& set : mSets)
    {
        // Only the gathered list is emptied; `built` and `chunks` survive for End to compare with
        // and draw again.
        set.members.clear();
        set.seen = false;
    }
}

StaticBatcher::Set& StaticBatcher::SetFor(const MaterialPtr& material, int layer, bool castShadows,
                                          bool receiveShadows)
{
    for (Set& set : mSets)
    {
        if (set.material == material && set.layer == layer && set.castShadows == castShadows &&
            set.receiveShadows == receiveShadows)
            return set;
    }
    // This may reallocate mSets, so a reference returned earlier must not be used after another
    // call.
    Set& set = mSets.emplace_back();
    set.material = material;
    set.layer = layer;
    set.castShadows = castShadows;
    set.receiveShadows = receiveShadows;
    return set;
}

void StaticBatcher::Add(const MeshRenderer& renderer, const Mesh& mesh, const glm::mat4& localToWorld)
{
    const std::vector<MaterialPtr>& materials = renderer.SharedMaterials();
    // Slots are paired by index and the surplus on either side is ignored: three submeshes with
    // two materials give two slots.
    const int count = std::min(mesh.SubMeshCount(), static_cast<int>(materials.size()));
    for (int i = 0; i < count; ++i)
    {
        const MaterialPtr& material = materials[static_cast<std::size_t>(i)];
        if (!material)
            continue;
        Set& set = SetFor(material, renderer.Owner().Layer(), renderer.castShadows, renderer.receiveShadows);
        set.seen = true;
        set.members.push_back({mesh.Id(), mesh.Version(), i, localToWorld, &mesh});
    }
}

void StaticBatcher::End(std::vector<MeshDraw>& draws)
{
    // Sets nobody uses any more let go of their material and geometry.
    std::erase_if(mSets, [](const Set& set) { return !set.seen; });
    mMergedSlots = 0;
    mBatchDraws = 0;
    for (Set& set : mSets)
    {
        // The lists are compared in order, so the same members added in another sequence also
        // trigger a rebuild.
        if (mChunkSizeChanged || set.members != set.built)
        {
            // Build reads geometry through the members' mesh pointers, so it must run before they
            // are cleared below.
            Build(set);
            set.built = set.members;
            ++mRebuilds;
        }
        mMergedSlots += static_cast<int>(set.members.size());
        for (const Chunk& chunk : set.chunks)
        {
            MeshDraw draw;
            draw.mesh = chunk.mesh.get();
            draw.subMesh = 0;
            draw.material = set.material.get();
            draw.worldBounds = chunk.bounds;
            draw.layer = set.layer;
            draw.castShadows = set.castShadows;
            draw.isStatic = true;
            draw.receiveShadows = set.receiveShadows;
            draws.push_back(draw);
            ++mBatchDraws;
        }
        // Meshes are only borrowed for the frame.
        for (Member& member : set.members)
            member.mesh = nullptr;
    }
    mChunkSizeChanged = false;
}

void StaticBatcher::Build(Set& set) const
{
    std::map<ChunkKey, ChunkBuilder> chunks; // ordered: the same scene builds the same draws
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::int64_t> remap;
    std::map<ChunkKey, std::vector<std::uint32_t>> triangles;
    for (const Member& member : set.members)
    {
        const Mesh& mesh = *member.mesh;
        const SubMesh& sub = mesh.SubMeshes()[static_cast<std::size_t>(member.subMesh)];
        const std::vector<Vertex>& vertices = mesh.Vertices();
        const std::vector<std::uint32_t>& indices = mesh.Indices();
        const glm::mat3 linear(member.localToWorld);
        // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
        // turns normal (1,1,0) into (0.5,1,0) and the surface direction (1,-1,0) into (2,-1,0),
        // whose dot product is still 0.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // A mirroring transform turns clockwise triangles anticlockwise.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        positions.resize(vertices.size());
        normals.resize(vertices.size());
        for (std::size_t v = 0; v < vertices.size(); ++v)
        {
            positions[v] = glm::vec3(member.localToWorld * glm::vec4(vertices[v].position, 1.0f));
            const glm::vec3 n = normalMatrix * vertices[v].normal;
            const float length = glm::length(n);
            // A zero-length normal cannot be normalised, so the source value is kept.
            normals[v] = length > 0.0f ? n / length : vertices[v].normal;
        }

        // These lists hold indices into the current member's mesh, so they start empty for each
        // member, while `chunks` collects across the whole set.
        triangles.clear();
        // Trailing indices that do not complete a triangle are dropped: a count of 7 yields two
        // triangles.
        for (std::uint32_t t = sub.indexStart; t + 2 < sub.indexStart + sub.indexCount; t += 3)
        {
            const glm::vec3 centre =
                (positions[indices[t]] + positions[indices[t + 1]] + positions[indices[t + 2]]) / 3.0f;
            // Floor keeps cells equally wide on both sides of zero. With size 16, a centre at x =
            // -3 goes to cell -1, where truncation would put it in cell 0 beside x = 3.
            const glm::vec3 cell = glm::floor(centre / mChunkSize);
            const ChunkKey key{static_cast<int>(cell.x), static_cast<int>(cell.y), static_cast<int>(cell.z)};
            std::vector<std::uint32_t>& list = triangles[key];
            list.push_back(indices[t]);
            // Swapping the last two corners restores the winding that a mirroring transform
            // reversed.
            list.push_back(indices[mirrored ? t + 2 : t + 1]);
            list.push_back(indices[mirrored ? t + 1 : t + 2]);
        }

        // Maps a source vertex to its place in the current chunk, with -1 for not copied yet. The
        // 64-bit signed type keeps that marker apart from every 32-bit index.
        remap.assign(vertices.size(), -1);
        for (const auto& [key, list] : triangles)
        {
            ChunkBuilder& chunk = chunks[key];
            for (std::uint32_t index : list)
            {
                // Triangles of one member share a copied vertex within a chunk; a vertex used in
                // two chunks is copied into both.
                if (remap[index] < 0)
                {
                    remap[index] = static_cast<std::int64_t>(chunk.vertices.size());
                    Vertex vertex = vertices[index];
                    vertex.position = positions[index];
                    vertex.normal = normals[index];
                    chunk.vertices.push_back(vertex);
                }
                chunk.indices.push_back(static_cast<std::uint32_t>(remap[index]));
            }
            // The next chunk of this member numbers its vertices afresh.
            for (std::uint32_t index : list)
                remap[index] = -1;
        }
    }

    set.chunks.clear();
    for (auto& [key, builder] : chunks)
    {
        auto mesh = std::make_shared<Mesh>(fmt::format("Static {} [{},{},{}]", set.material->Name(),
                                                       std::get<0>(key), std::get<1>(key), std::get<2>(key)));
        mesh->SetData(std::move(builder.vertices), std::move(builder.indices));
        // The vertices are already in world space, so the mesh's local box serves as the chunk's
        // world box. It is read before the mesh pointer is moved away.
        const Bounds bounds = mesh->LocalBounds();
        set.chunks.push_back({std::move(mesh), bounds});
    }
}

} // namespace Engine
