#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class GameDataManager;
class UIChangeSkin;

// Dresses the character beside it (its CharacterVisual) as the career's
// selected character: when it starts, when the shop closes, and, while
// the shop is open, as whichever character the shop previews. Character
// ids are the rig's skin indices; an id the rig has no skin for shows the
// first skin and is logged.
//
// The shop has a character of its own to show its looks on; the level's
// player (followPreview off) steps out of sight while the shop is open
// rather than stand beside it in another look.
//
// Dependencies (optional): GameDataManager, UIChangeSkin.
class PlayerSkinView final : public Engine::Component
{
    VL_COMPONENT(PlayerSkinView)

public:
    // Authored: wear what the shop previews (its preview character), or
    // hide while the shop is open (the player).
    bool followPreview = true;

    PlayerSkinView() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Shows character `id`; false when the rig has no such skin (the first
    // one is shown instead).
    bool Wear(int id);
    void WearSelected();
    // Whether a look is shown (false while hidden for the shop).
    bool IsShown() const;

protected:
    PlayerSkinView(const PlayerSkinView& other) : Component(other), followPreview(other.followPreview) {}
    void Start() override;
    void OnDestroy() override;

private:
    void OnPreview(int id);
    void Hide();

    Engine::Ref<GameDataManager> mCareer;
    Engine::Ref<UIChangeSkin> mShop;
    Engine::ScopedConnection mPreview;
    Engine::ScopedConnection mFinish;
};

} // namespace DefaultNamespace
