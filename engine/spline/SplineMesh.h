#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/spline/SplineMeshData.h"

#include <cstdint>

namespace Engine
{

class SplinePath;

enum class ESplineMeshShape : std::int32_t
{
    Cable, // a round tube of `radius` with `sides` faces
    Rail,  // a box section `width` wide and `height` high, its top facing up
};

template <>
struct EnumTraits<ESplineMeshShape>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Cable", "Rail"};
        return {names, 2};
    }
};

// Generates a cable or rail mesh along the SplinePath on its own object,
// in that object's local space. It rebuilds when it wakes, whenever the
// path's shape changes and on Refresh(); `Rebuilt` is raised after each
// rebuild (views that style the mesh re-apply their materials then). The
// geometry is kept as plain data (Mesh()) and as the renderer's mesh
// (RenderMesh()), which a MeshFilter on the same object is given, so a
// MeshRenderer there draws it.
class SplineMesh final : public Component
{
    VL_COMPONENT(SplineMesh)
public:
    SplineMesh() = default;

    ESplineMeshShape shape = ESplineMeshShape::Cable;
    float radius = 0.03f;
    std::int32_t sides = 8;
    float width = 0.1f;
    float height = 0.1f;
    // Distance between rings along the path (world units of the path's space).
    float segmentLength = 0.25f;

    const SplineMeshData& Mesh() const { return mMesh; }
    const MeshPtr& RenderMesh() const { return mRenderMesh; }
    // Rebuilds now (after changing the shape fields).
    void Refresh();

    Event<> Rebuilt;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    RuntimeOnly<SplineMeshData> mMesh;
    RuntimeOnly<MeshPtr> mRenderMesh;
    ScopedConnection mPathChanged;
};

} // namespace Engine
