#pragma once

#include "engine/render/Bounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// The one vertex layout of the renderer (36 bytes): everything the built-in
// shaders read. Colours are RGBA bytes (Color::ToRgba8).
struct Vertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    std::uint32_t color = 0xffffffffu;
};

// A range of the index list drawn with one material slot.
struct SubMesh
{
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Rigid skinning: the triangles of one bone, a range of the index list,
// with the box of their vertices in that bone's space.
struct BonePart
{
    int bone = 0;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds;
};

// Triangle geometry on the CPU. Meshes are shared resources
// (std::shared_ptr<Mesh>); the GPU copy is made on first draw and refreshed
// when Version() changes. Winding: a triangle's front face is the one seen
// with its vertices in clockwise order (the left-handed world's convention),
// so cross(b - a, c - a) points out of the front face.
class Mesh
{
public:
    explicit Mesh(std::string name = {});

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    // Replaces the geometry. Without sub-meshes the whole index list is one.
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                 std::vector<SubMesh> subMeshes = {});

    const std::vector<Vertex>& Vertices() const { return mVertices; }
    const std::vector<std::uint32_t>& Indices() const { return mIndices; }
    const std::vector<SubMesh>& SubMeshes() const { return mSubMeshes; }
    int SubMeshCount() const { return static_cast<int>(mSubMeshes.size()); }
    std::size_t TriangleCount() const { return mIndices.size() / 3; }

    const Bounds& LocalBounds() const { return mBounds; }

    // Makes the mesh skinned: each part's vertices are in its bone's space
    // and follow that bone only (one bone per vertex). Parts must not share
    // vertices; refused (the mesh stays unskinned) when one does or runs
    // past the index list. Setting new data drops the parts.
    bool SetBoneParts(std::vector<BonePart> parts);
    const std::vector<BonePart>& BoneParts() const { return mBoneParts; }
    bool IsSkinned() const { return !mBoneParts.empty(); }
    // Per vertex, the bone it follows (empty when not skinned).
    const std::vector<std::uint8_t>& VertexBones() const { return mVertexBones; }
    // Bones the parts address: one past the highest.
    int BoneCount() const { return mBoneCount; }

    // Unique for the life of the process (never reused, unlike addresses).
    std::uint64_t Id() const { return mId; }
    std::uint64_t Version() const { return mVersion; }

private:
    std::string mName;
    std::vector<Vertex> mVertices;
    std::vector<std::uint32_t> mIndices;
    std::vector<SubMesh> mSubMeshes;
    std::vector<BonePart> mBoneParts;
    std::vector<std::uint8_t> mVertexBones;
    int mBoneCount = 0;
    Bounds mBounds;
    std::uint64_t mId;
    std::uint64_t mVersion = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace Engine
