#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::LevelManagement::Controller
{

// Marks a level's playable volume with the box collider beside it and walls
// it in: four invisible side walls `offset` away from the box (each
// `thickness` thick), optionally a floor right under it and a ceiling right
// above it, all on the object's layer. The box itself becomes a trigger.
class LevelBounds final : public Engine::Component
{
    VL_COMPONENT(LevelBounds)

public:
    bool generateOnStart = true;
    float offset = 0.0f;
    float thickness = 1.0f;
    bool makeFloor = false;
    bool makeCeil = false;

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::BoxCollider* BoundsCollider();
    Engine::BoxCollider* Floor() const { return floor.Get(); }
    void SetFloor(Engine::BoxCollider* value) { floor = Engine::Ref<Engine::BoxCollider>(value); }

    // Centre = the object's world position + the box's centre; size = the
    // box's size (the object's rotation and scale are not applied).
    Engine::Bounds GetBounds();
    void SetBounds(const Engine::Bounds& bounds);

    void Generate();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::BoxCollider& AddWall(const char* name, const glm::vec3& size, const glm::vec3& localPosition);

    Engine::Ref<Engine::BoxCollider> boundsCollider;
    Engine::Ref<Engine::BoxCollider> floor;
};

} // namespace LibraryOrlix::LevelManagement::Controller
