#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class Mesh;

// Draws the sibling MeshFilter's mesh, sub-mesh i with material slot i.
//
// Shared and own materials: SharedMaterials() are the materials as given;
// the same Material object on many renderers is recoloured for all of them
// at once. GetMaterial() / GetMaterials() instead hand out this renderer's
// own copy, made on first access (later calls return the same copy), so a
// change touches one object only. Setting shared materials drops the copies.
// Authored as "materials": material asset paths, slot by slot.
class MeshRenderer final : public Component
{
    VL_COMPONENT(MeshRenderer)
public:
    static constexpr bool cDisallowMultiple = true;

    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

    const std::vector<MaterialPtr>& SharedMaterials() const { return mMaterials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr SharedMaterial() const { return mMaterials.empty() ? nullptr : mMaterials.front(); }
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own copy of slot 0 (null without materials).
    MaterialPtr GetMaterial();
    std::vector<MaterialPtr> GetMaterials();

    bool castShadows = true;
    bool receiveShadows = true;
    // Level geometry that never moves: the render system draws it merged
    // with other static geometry of the same material (StaticBatcher).
    bool isStatic = false;

    void Reflect(FieldVisitor& visitor) override;

    const Mesh* GetMesh() const;
    // The mesh's box in world space; none without a mesh. Valid as soon as
    // the object exists (no frame needs to have run).
    std::optional<Bounds> WorldBounds() const;

protected:
    // Copies share the materials but not this renderer's own copies.
    MeshRenderer(const MeshRenderer& other);

private:
    std::vector<MaterialPtr> mMaterials;
    std::vector<bool> mOwned;
    std::vector<std::string> mMaterialPaths; // where each slot was loaded from, for saving and the inspector
};

} // namespace Engine
