/*
 * Hands out coin images and takes them back for reuse. Take first looks through the idle list,
 * newest first, and copies the template only when no live image is left; Release resets an image
 * and puts it on that list. Idle images are not matched to the template passed in, so one pool
 * suits one template.
 */
#include "library/Currency/CoinImagePool.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

namespace LibraryOrlix::Currency
{

Engine::Ref<Engine::RectTransform>
CoinImagePool::Take(Engine::GameObject* coinTemplate, Engine::Transform& parent, Engine::Container* container)
{
    while (!idle.empty())
    {
        Engine::Ref<Engine::RectTransform> image = idle.back().image;
        idle.pop_back();
        Engine::RectTransform* rect = image.Get();
        if (!rect || rect->Owner().IsDestroyPending())
            continue;
        if (rect->GetTransform().Parent() != &parent)
            rect->GetTransform().SetParent(&parent, false);
        // Drawn above the coins already in the air, as a new copy would be.
        rect->GetTransform().SetAsLastSibling();
        rect->Owner().SetActive(true);
        return image;
    }
    if (!coinTemplate)
        return {};
    Engine::GameObject* copy = container ? container->Instantiate(*coinTemplate, &parent)
                                         : parent.Owner().GetWorld().Instantiate(*coinTemplate, &parent);
    if (!copy)
        return {};
    ++created;
    // Release has no template at hand, so the scale to restore is noted here.
    restScale = coinTemplate->GetTransform().LocalScale();
    copy->SetActive(true);
    Engine::RectTransform* rect = copy->GetComponent<Engine::RectTransform>();
    if (!rect)
    {
        Engine::Log::Error("[CoinImagePool] The coin template \"{}\" has no RectTransform.",
                           coinTemplate->Name());
        copy->GetWorld().Destroy(*copy);
        return {};
    }
    return Engine::Ref<Engine::RectTransform>(rect);
}

void CoinImagePool::Release(Engine::Ref<Engine::RectTransform> image, Engine::TweenManager* tweens)
{
    Engine::RectTransform* rect = image.Get();
    if (!rect || rect->Owner().IsDestroyPending())
        return;
    Engine::Transform& transform = rect->GetTransform();
    // Killed before the reset, or a tween still running could write its own scale or rotation over
    // it.
    if (tweens)
        tweens->KillTweensOf(&transform);
    transform.SetLocalScale(restScale);
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect->Owner().SetActive(false);
    // Each taken image is to be released once: a second entry would give one image to two coins.
    idle.push_back({image});
}

} // namespace LibraryOrlix::Currency
