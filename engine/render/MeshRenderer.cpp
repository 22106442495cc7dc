/*
 * Keeps a renderer's material slots and finds the mesh and world box through the MeshFilter on the
 * same object. mMaterials and mOwned run in parallel and must change together; a true flag means
 * the slot already holds this renderer's duplicate. mMaterialPaths may be empty when the materials
 * were set from code.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/AssetField.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

// The pointers are taken over with each slot marked as not owned, so the new renderer duplicates a
// material before handing it out for changes.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), castShadows(other.castShadows), receiveShadows(other.receiveShadows),
      isStatic(other.isStatic), mMaterials(other.mMaterials), mOwned(other.mMaterials.size(), false),
      mMaterialPaths(other.mMaterialPaths)
{
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials)
{
    mMaterials = std::move(materials);
    mOwned.assign(mMaterials.size(), false);
    mMaterialPaths.clear();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material)
{
    if (mMaterials.empty())
    {
        mMaterials.push_back(std::move(material));
        mOwned.push_back(false);
        return;
    }
    mMaterials.front() = std::move(material);
    mOwned.front() = false;
    // The slot no longer holds what was loaded from that path.
    if (!mMaterialPaths.empty())
        mMaterialPaths.front().clear();
}

MaterialPtr MeshRenderer::GetMaterial()
{
    // Slot 0 can exist and still be null, and there is nothing to duplicate then.
    if (mMaterials.empty() || !mMaterials.front())
        return nullptr;
    if (!mOwned.front())
    {
        mMaterials.front() = mMaterials.front()->Duplicate();
        mOwned.front() = true;
    }
    return mMaterials.front();
}

std::vector<MaterialPtr> MeshRenderer::GetMaterials()
{
    for (std::size_t i = 0; i < mMaterials.size(); ++i)
    {
        if (mMaterials[i] && !mOwned[i])
        {
            mMaterials[i] = mMaterials[i]->Duplicate();
            mOwned[i] = true;
        }
    }
    return mMaterials;
}

void MeshRenderer::Reflect(FieldVisitor& visitor)
{
    // Works on copies, so the slots and their owned flags stay untouched unless the field reports
    // a change.
    std::vector<std::string> paths = mMaterialPaths;
    std::vector<MaterialPtr> materials = mMaterials;
    if (AssetListField(visitor, "materials", materials, paths))
    {
        SetSharedMaterials(std::move(materials));
        // Must come after SetSharedMaterials, which clears the paths.
        mMaterialPaths = std::move(paths);
    }
    Field(visitor, "castShadows", castShadows);
    Field(visitor, "receiveShadows", receiveShadows);
    Field(visitor, "isStatic", isStatic);
}

const Mesh* MeshRenderer::GetMesh() const
{
    const auto* filter = Owner().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->SharedMesh().get() : nullptr;
}

std::optional<Bounds> MeshRenderer::WorldBounds() const
{
    const Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->Vertices().empty())
        return std::nullopt;
    return mesh->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

} // namespace Engine
