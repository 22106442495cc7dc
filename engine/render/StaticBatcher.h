#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

class MeshRenderer;

// Merges level geometry that never moves (MeshRenderer::isStatic) into a few
// world-space meshes: one set per material, layer and shadow flags, split
// into cubic chunks of the world so that culling, the shadow region and
// front-to-back sorting still work per chunk. Each triangle goes to the
// chunk holding its centre, so a long ground plane is split as well.
//
// Materials stay shared: recolouring one recolours its merged geometry with
// no rebuild. A set is rebuilt (on the CPU, then uploaded once) when one of
// its members changes: switched off, destroyed, moved, another mesh or mesh
// version, another material. Static objects are meant to stay put; moving
// one costs a rebuild of its set in that frame.
class StaticBatcher
{
public:
    static constexpr float cDefaultChunkSize = 16.0f;

    // Starts a frame's gathering.
    void Begin();
    // Takes an active, static renderer's slots in place of its own draws.
    void Add(const MeshRenderer& renderer, const Mesh& mesh, const glm::mat4& localToWorld);
    // Rebuilds what changed and appends one draw per chunk.
    void End(std::vector<MeshDraw>& draws);

    float ChunkSize() const { return mChunkSize; }
    // Changing it rebuilds everything at the next End.
    void SetChunkSize(float size);

    // What the last End drew: merged renderers (one per slot) and chunk draws.
    int MergedSlots() const { return mMergedSlots; }
    int BatchDraws() const { return mBatchDraws; }
    // Sets rebuilt since the start (tests and the debug overlay).
    std::uint64_t Rebuilds() const { return mRebuilds; }

private:
    struct Member
    {
        std::uint64_t meshId = 0;
        std::uint64_t meshVersion = 0;
        int subMesh = 0;
        glm::mat4 localToWorld{1.0f};
        const Mesh* mesh = nullptr; // valid during the frame only

        bool operator==(const Member& other) const
        {
            return meshId == other.meshId && meshVersion == other.meshVersion && subMesh == other.subMesh &&
                   localToWorld == other.localToWorld;
        }
    };
    struct Chunk
    {
        MeshPtr mesh;
        Bounds bounds;
    };
    struct Set
    {
        MaterialPtr material; // kept so its address cannot be reused while the set lives
        int layer = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        std::vector<Member> members; // this frame's
        std::vector<Member> built;   // what `chunks` were built from
        std::vector<Chunk> chunks;
        bool seen = false;
    };

    Set& SetFor(const MaterialPtr& material, int layer, bool castShadows, bool receiveShadows);
    void Build(Set& set) const;

    std::vector<Set> mSets;
    float mChunkSize = cDefaultChunkSize;
    bool mChunkSizeChanged = false;
    int mMergedSlots = 0;
    int mBatchDraws = 0;
    std::uint64_t mRebuilds = 0;
};

} // namespace Engine
