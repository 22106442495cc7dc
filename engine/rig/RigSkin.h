#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{

class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;

// One look of a rigged character, on its own object under the character's
// visuals: the body (every bone's segment merged into one rigidly skinned
// mesh, drawn in one draw) with its accessories, and the bones in skeleton
// order. Activating the skin's object shows them and deactivating it hides
// them, so "one object per skin, one active" works as for any other object.
// A rig with more bones than a skinned mesh can name gets the body as
// separate segments instead (children of their bones, sharing one
// material).
class RigSkin final : public Component
{
    VL_COMPONENT(RigSkin)
public:
    // Bones in skeleton order (the bone list a skinned mesh would have).
    std::vector<Ref<GameObject>> bones;
    // The body: one skinned renderer on this object, or (rigs too large for
    // one) the segments sharing the body material.
    Ref<SkinnedMeshRenderer> body;
    std::vector<Ref<MeshRenderer>> bodySegments;
    std::vector<Ref<MeshRenderer>> accessories;

    MaterialPtr SharedMaterial() const;
    // Puts `material` on the body (the death tint's copy, or the authored
    // material back on a revive).
    void SetSharedMaterial(MaterialPtr material);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSegments(bool show);
};

} // namespace Engine
