#pragma once

#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace Engine
{
class Container;
class GameObject;
class RectTransform;
class Transform;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::Currency
{

// Coin images kept for the next award instead of being destroyed on landing:
// a shower of gems would otherwise copy and destroy dozens of objects a
// second. A returned image is hidden and reset to the template's scale and
// rotation; one destroyed by someone else meanwhile is simply skipped.
class CoinImagePool
{
public:
    // An image under `parent`: a kept one, or a new copy of `coinTemplate`
    // injected from `container`. Null when there is no usable template.
    Engine::Ref<Engine::RectTransform> Take(Engine::GameObject* coinTemplate, Engine::Transform& parent,
                                            Engine::Container* container);
    // Stops what still animates the image and keeps it hidden for later.
    void Release(Engine::Ref<Engine::RectTransform> image, Engine::TweenManager* tweens);

    std::size_t IdleCount() const { return idle.size(); }
    // Copies made so far (tests and benchmarks read how well the pool works).
    std::size_t CreatedCount() const { return created; }

private:
    struct Idle
    {
        Engine::Ref<Engine::RectTransform> image;
    };
    std::vector<Idle> idle;
    std::size_t created = 0;
    // The template's scale: a flight cut short leaves its image part-grown,
    // and the next coin takes the image's scale as its full size.
    glm::vec3 restScale{1.0f};
};

} // namespace LibraryOrlix::Currency
