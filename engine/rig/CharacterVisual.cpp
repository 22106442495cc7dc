/*
 * Turns a rig reference into scene objects once, and later switches which skin is shown. Build
 * fetches the rig's shared builder, has it create bones and skins under the owner, then passes the
 * limb bones to a new Ragdoll and rebinds the Animator. Until Build has succeeded the parts are
 * empty, so SkinCount() is 0, SetSkin does nothing and ActiveRigSkin returns null.
 */
#include "engine/rig/CharacterVisual.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/RagdollSettings.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Engine
{
namespace
{
// One builder per rig definition while any character uses it, so the
// segment meshes and skin materials are made once, not per character.
std::shared_ptr<const RigBuilder> SharedBuilder(const RigDefinitionPtr& definition)
{
    static std::mutex mutex;
    static std::map<const RigDefinition*, std::weak_ptr<const RigBuilder>> builders;
    std::lock_guard lock(mutex);
    // The map holds weak references, so a builder goes away with its last user and an expired slot
    // is filled again. The lock spans the construction, so two threads cannot both build one rig.
    std::weak_ptr<const RigBuilder>& slot = builders[definition.get()];
    if (auto builder = slot.lock(); builder && &builder->Definition() == definition.get())
        return builder;
    auto builder = std::make_shared<const RigBuilder>(definition);
    slot = builder;
    return builder;
}
} // namespace

void CharacterVisual::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "rig", rig);
    FieldInRange(visitor, "skin", skin, 0, 255);
    Field(visitor, "ragdoll", ragdoll);
}

void CharacterVisual::Awake()
{
    Build();
}

bool CharacterVisual::Build()
{
    if (mBuilt)
        return true;
    if (!rig)
    {
        Log::WarningFrom("CharacterVisual", "{} has no rig: nothing to see, no ragdoll",
                         Owner().Description());
        // mBuilt is still false, so a later call can build once a rig is set.
        return false;
    }
    mBuilt = true;
    const RigDefinitionPtr definition = rig.Shared();
    *mBuilder = SharedBuilder(definition);
    const int skins = static_cast<int>(definition->skins.size());
    // std::clamp needs low <= high, so a rig without skins is handled apart. With 3 skins, 7
    // becomes 2 and -1 becomes 0.
    mActiveSkin = skins > 0 ? std::clamp(skin, 0, skins - 1) : 0;
    *mParts = (*mBuilder)->Build(Owner(), mActiveSkin);

    if (ragdoll)
    {
        std::vector<Ref<GameObject>> limbs;
        // Limbs keep the order of RagdollBones(), because Ragdoll pairs them with its settings by
        // index.
        for (int bone : definition->RagdollBones())
            limbs.push_back(mParts->bones[static_cast<std::size_t>(bone)]);
        if (!limbs.empty())
            *mRagdoll = Owner().AddComponent<Ragdoll>(
                std::make_shared<const RagdollSettings>(definition->Ragdoll(Owner().Layer())),
                std::move(limbs));
    }
    // The bones only exist now: an animator bound earlier looks them up again.
    if (Animator* animator = Owner().GetComponent<Animator>())
        animator->Rebind();
    return true;
}

Ragdoll* CharacterVisual::GetRagdoll() const
{
    return mRagdoll->Get();
}

void CharacterVisual::SetSkin(int index)
{
    if (mParts->skins.empty())
        return;
    mActiveSkin = std::clamp(index, 0, SkinCount() - 1);
    // The authored field follows, so a copy builds the skin shown now.
    skin = mActiveSkin;
    for (int i = 0; i < SkinCount(); ++i)
        if (RigSkin* part = mParts->skins[static_cast<std::size_t>(i)].Get())
            part->Owner().SetActive(i == mActiveSkin);
}

RigSkin* CharacterVisual::ActiveRigSkin() const
{
    // Without skins the index is 0 and the count 0, which ends here.
    if (mActiveSkin < 0 || mActiveSkin >= SkinCount())
        return nullptr;
    return mParts->skins[static_cast<std::size_t>(*mActiveSkin)].Get();
}

} // namespace Engine

VL_REGISTER_COMPONENT(Engine::CharacterVisual);
