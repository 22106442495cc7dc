/*
 * Fades the images under a bullet icon to black over cConsumeDuration, and does nothing without a
 * tween manager.
 */
#include "game/Opponents/Weapons/BulletView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/UiImage.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BulletView);

void BulletView::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
}

void BulletView::Consume()
{
    if (!tweens)
        return;
    // The target alpha is 1, so a translucent image ends up opaque black.
    for (Engine::UiImage* image : Owner().GetComponentsInChildren<Engine::UiImage>(true))
        Engine::TweenColor(*tweens, *image, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), cConsumeDuration);
}

} // namespace DefaultNamespace
