#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/rig/RigBuilder.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{

class Ragdoll;
class RigSkin;

// A character's look as a component: builds `rig` under its object when it
// wakes (RigBuilder: bones, named nodes, one object per skin), shows skin
// `skin`, and with `ragdoll` adds the rig's Ragdoll on its limb bones. A
// template names its rig and skin as data; no code per character. Every
// character of one rig shares the builder's segment meshes and materials.
// An Animator beside it is rebound once the bones exist.
class CharacterVisual final : public Component
{
    VL_COMPONENT(CharacterVisual)
public:
    static constexpr bool cDisallowMultiple = true;

    Asset<RigDefinition> rig;
    int skin = 0;
    bool ragdoll = true;

    CharacterVisual() = default;
    void Reflect(FieldVisitor& visitor) override;

    // Builds once; Awake does it, a sibling that needs the parts in its own
    // Awake may call it first. False without a rig.
    bool Build();
    bool IsBuilt() const { return mBuilt; }
    const RigInstance& Parts() const { return *mParts; }
    Ragdoll* GetRagdoll() const;

    int SkinCount() const { return static_cast<int>(mParts->skins.size()); }
    int ActiveSkin() const { return mActiveSkin; }
    // Shows skin `index` (clamped to the skins there are) and hides the others.
    void SetSkin(int index);
    RigSkin* ActiveRigSkin() const;

protected:
    void Awake() override;

private:
    // What a copy shows it builds itself, from the authored fields.
    RuntimeOnly<std::shared_ptr<const RigBuilder>> mBuilder;
    RuntimeOnly<RigInstance> mParts;
    RuntimeOnly<Ref<Ragdoll>> mRagdoll;
    RuntimeOnly<int> mActiveSkin;
    RuntimeOnly<bool> mBuilt;
};

} // namespace Engine
