#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{

class GameObject;
class MeshRenderer;

// One look of a rigged character, on its own object under the character's
// visuals: the body segments it shows (rigid skinning: each segment is a
// child of its bone, so it needs no work per frame) and the bones in
// skeleton order. Activating the skin's object shows its segments and
// deactivating it hides them, so "one object per skin, one active" works
// as for any other object. The body segments share one material.
class RigSkin final : public Component
{
    VL_COMPONENT(RigSkin)
public:
    // Bones in skeleton order (the bone list a skinned mesh would have).
    std::vector<Ref<GameObject>> bones;
    // The body segments (sharing the body material) and the accessories.
    std::vector<Ref<MeshRenderer>> bodySegments;
    std::vector<Ref<MeshRenderer>> accessories;

    MaterialPtr SharedMaterial() const;
    // Puts `material` on every body segment (the death tint's copy, or the
    // authored material back on a revive).
    void SetSharedMaterial(MaterialPtr material);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSegments(bool show);
};

} // namespace Engine
