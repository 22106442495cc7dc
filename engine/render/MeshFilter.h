#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine
{

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component
{
    VL_COMPONENT(MeshFilter)
public:
    static constexpr bool cDisallowMultiple = true;

    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : mMesh(std::move(mesh)) {}

    const MeshPtr& SharedMesh() const { return mMesh; }
    void SetSharedMesh(MeshPtr mesh) { mMesh = std::move(mesh); }

private:
    MeshPtr mMesh;
};

} // namespace Engine
