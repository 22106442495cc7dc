#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{

// Holds the mesh a MeshRenderer on the same object draws. Authored as
// "mesh": a mesh asset path ("Primitives/Box", "Meshes/Turret",
// "Props/Barrel.glb").
class MeshFilter final : public Component
{
    VL_COMPONENT(MeshFilter)
public:
    static constexpr bool cDisallowMultiple = true;

    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : mMesh(std::move(mesh)) {}

    const MeshPtr& SharedMesh() const { return mMesh; }
    void SetSharedMesh(MeshPtr mesh)
    {
        mMesh = std::move(mesh);
        mPath.clear();
    }

    void Reflect(FieldVisitor& visitor) override;

private:
    MeshPtr mMesh;
    std::string mPath;
};

} // namespace Engine
