#include "engine/render/MeshRenderer.h"

#include "engine/render/AssetField.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials)
{
    mMaterials = std::move(materials);
    mOwned->clear();
    mMaterialPaths.clear();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material)
{
    if (mMaterials.empty())
    {
        mMaterials.push_back(std::move(material));
        return;
    }
    mMaterials.front() = std::move(material);
    if (!mOwned->empty())
        mOwned->front() = false;
    if (!mMaterialPaths.empty())
        mMaterialPaths.front().clear();
}

MaterialPtr MeshRenderer::GetMaterial()
{
    if (mMaterials.empty() || !mMaterials.front())
        return nullptr;
    if (!IsOwned(0))
    {
        mMaterials.front() = mMaterials.front()->Duplicate();
        MarkOwned(0);
    }
    return mMaterials.front();
}

std::vector<MaterialPtr> MeshRenderer::GetMaterials()
{
    for (std::size_t i = 0; i < mMaterials.size(); ++i)
    {
        if (mMaterials[i] && !IsOwned(i))
        {
            mMaterials[i] = mMaterials[i]->Duplicate();
            MarkOwned(i);
        }
    }
    return mMaterials;
}

bool MeshRenderer::IsOwned(std::size_t index) const
{
    return index < mOwned->size() && (*mOwned)[index];
}

void MeshRenderer::MarkOwned(std::size_t index)
{
    if (mOwned->size() < mMaterials.size())
        mOwned->resize(mMaterials.size(), false);
    (*mOwned)[index] = true;
}

void MeshRenderer::Reflect(FieldVisitor& visitor)
{
    std::vector<std::string> paths = mMaterialPaths;
    std::vector<MaterialPtr> materials = mMaterials;
    if (AssetListField(visitor, "materials", materials, paths))
    {
        SetSharedMaterials(std::move(materials));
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
