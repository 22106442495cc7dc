#pragma once

#include "engine/container/Container.h"

#include <functional>
#include <memory>

namespace Engine
{

// Makes copies of one template through the context that holds the factory,
// each injected before it wakes (so each copy with a per-object context gets
// its own), and hands out the first T of each copy:
//   level.Bind<TemplateFactory<Gem>>().FromInstance(
//       std::make_shared<TemplateFactory<Gem>>(level, gemTemplate, [&] { return runtimeRoot; }));
//   Ref<Gem> gem = gems->Create(position);
// Copies are owned by the scene they land in, not by the factory.
template <class T>
class TemplateFactory
{
public:
    using ParentGetter = std::function<Transform*()>;

    TemplateFactory(Container& container, Ref<GameObject> original, ParentGetter parent = nullptr)
        : mContainer(&container), mAlive(container.AliveToken()), mOriginal(original),
          mParent(std::move(parent))
    {
    }

    // Empty when the template or the context is gone, or the copy has no T.
    Ref<T> Create() { return Make(nullptr); }
    Ref<T> Create(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0))
    {
        return Make(&position, rotation);
    }

private:
    Ref<T> Make(const glm::vec3* position, const glm::quat& rotation = glm::quat(1, 0, 0, 0))
    {
        GameObject* original = mOriginal.Get();
        if (!original || mAlive.expired())
            return {};
        Transform* parent = mParent ? mParent() : nullptr;
        GameObject* copy = position ? mContainer->Instantiate(*original, *position, rotation, parent)
                                    : mContainer->Instantiate(*original, parent);
        T* found = copy ? copy->template GetComponentInChildren<T>(true) : nullptr;
        return found ? Ref<T>(found) : Ref<T>();
    }

    Container* mContainer;
    std::weak_ptr<const void> mAlive;
    Ref<GameObject> mOriginal;
    ParentGetter mParent;
};

} // namespace Engine
