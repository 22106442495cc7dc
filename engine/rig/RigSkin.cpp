/*
 * Shows, hides and recolours one look of a character. The pieces it refers to hang on the bones
 * rather than under the skin's own object, so enabling and disabling the skin has to switch their
 * objects explicitly. References that no longer resolve are skipped throughout.
 */
#include "engine/rig/RigSkin.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"

namespace Engine
{

VL_REGISTER_COMPONENT(RigSkin);

// The merged body wins; otherwise the first live segment answers for all, as they share one
// material. Null when neither is left.
MaterialPtr RigSkin::SharedMaterial() const
{
    if (const SkinnedMeshRenderer* skinned = body.Get())
        return skinned->SharedMaterial();
    for (const Ref<MeshRenderer>& segment : bodySegments)
        if (MeshRenderer* renderer = segment.Get())
            return renderer->SharedMaterial();
    return nullptr;
}

// Accessories are left out on purpose of the loop: they keep their own colours.
void RigSkin::SetSharedMaterial(MaterialPtr material)
{
    if (SkinnedMeshRenderer* skinned = body.Get())
        skinned->SetSharedMaterial(material);
    for (const Ref<MeshRenderer>& segment : bodySegments)
        if (MeshRenderer* renderer = segment.Get())
            renderer->SetSharedMaterial(material);
}

// The merged body is not listed here because it sits on the skin's own object and follows that
// object's state.
void RigSkin::ShowSegments(bool show)
{
    for (const auto* list : {&bodySegments, &accessories})
        for (const Ref<MeshRenderer>& segment : *list)
            if (MeshRenderer* renderer = segment.Get())
                renderer->Owner().SetActive(show);
}

void RigSkin::OnEnable()
{
    ShowSegments(true);
}

void RigSkin::OnDisable()
{
    // A skin going away with its character hides nothing: the segments go
    // with their bones.
    if (!Owner().IsDestroyPending())
        ShowSegments(false);
}

void RigSkin::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "bones", bones);
    Field(visitor, "body", body);
    Field(visitor, "bodySegments", bodySegments);
    Field(visitor, "accessories", accessories);
}

} // namespace Engine
