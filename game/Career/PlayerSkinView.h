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
// Dependencies (optional): GameDataManager, UIChangeSkin.
class PlayerSkinView final : public Engine::Component
{
    VL_COMPONENT(PlayerSkinView)

public:
    PlayerSkinView() = default;
    void Inject(Engine::Injection& injection) override;

    // Shows character `id`; false when the rig has no such skin (the first
    // one is shown instead).
    bool Wear(int id);
    void WearSelected();

protected:
    PlayerSkinView(const PlayerSkinView& other) : Component(other) {}
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<GameDataManager> mCareer;
    Engine::Ref<UIChangeSkin> mShop;
    Engine::ScopedConnection mPreview;
    Engine::ScopedConnection mFinish;
};

} // namespace DefaultNamespace
