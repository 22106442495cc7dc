/*
 * Surrounds the volume of a box collider on the same object with further box colliders. Awake
 * makes the marking box a trigger, so it does not block movement itself, and Start then calls
 * Generate unless generateOnStart is off. The walls become children of this object and are placed
 * in its local space. BoundsCollider finds the box for the other methods, which handle its
 * absence.
 */
#include "library/LevelManagement/Controller/LevelBounds.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <vector>

namespace LibraryOrlix::LevelManagement::Controller
{

// The two collider references are left out, as they are found or created at run time.
void LevelBounds::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "generateOnStart", generateOnStart);
    Engine::Field(visitor, "offset", offset);
    Engine::Field(visitor, "thickness", thickness);
    Engine::Field(visitor, "makeFloor", makeFloor);
    Engine::Field(visitor, "makeCeil", makeCeil);
}

Engine::BoxCollider* LevelBounds::BoundsCollider()
{
    // Looked up on demand, so the bounds can be asked for before Awake has run.
    if (!boundsCollider)
        boundsCollider = Engine::Ref<Engine::BoxCollider>(Owner().GetComponent<Engine::BoxCollider>());
    return boundsCollider.Get();
}

void LevelBounds::Awake()
{
    if (Engine::BoxCollider* box = BoundsCollider())
        box->SetTrigger(true);
    else
        Engine::Log::Error("[LevelBounds] {} has no box collider to mark the level's volume", Owner().Name());
}

void LevelBounds::Start()
{
    if (generateOnStart)
        Generate();
}

Engine::Bounds LevelBounds::GetBounds()
{
    Engine::BoxCollider* box = BoundsCollider();
    // Without a box the result is an empty volume at the object's position.
    if (!box)
        return Engine::Bounds::FromCenterSize(GetTransform().Position(), glm::vec3(0.0f));
    return Engine::Bounds::FromCenterSize(GetTransform().Position() + box->Center(), box->Size());
}

void LevelBounds::SetBounds(const Engine::Bounds& bounds)
{
    Engine::BoxCollider* box = BoundsCollider();
    if (!box)
        return;
    // The collider's centre is local to the object, so the world-space centre is converted first.
    box->SetCenter(GetTransform().InverseTransformPoint(bounds.Center()));
    box->SetSize(bounds.Size());
}

// The parent is this object, so localPosition shares the space of the box's centre.
Engine::BoxCollider& LevelBounds::AddWall(const char* name, const glm::vec3& size,
                                          const glm::vec3& localPosition)
{
    Engine::GameObject& wall = GetWorld().CreateObject(name, &GetTransform());
    wall.SetLayer(Owner().Layer());
    wall.GetTransform().SetLocalPosition(localPosition);
    Engine::BoxCollider* collider = wall.AddComponent<Engine::BoxCollider>();
    collider->SetSize(size);
    return *collider;
}

void LevelBounds::Generate()
{
    Engine::BoxCollider* box = BoundsCollider();
    if (!box)
        return;
    // Snapshot: the walls made below are children too.
    std::vector<Engine::Transform*> children;
    for (std::size_t i = 0; i < GetTransform().ChildCount(); ++i)
        children.push_back(GetTransform().GetChild(i));
    // Existing children take the owner's layer here; new walls get it in AddWall.
    for (Engine::Transform* child : children)
        child->Owner().SetLayer(Owner().Layer());

    const glm::vec3 size = box->Size();
    const glm::vec3 half = size * 0.5f;
    const float t = thickness;
    const glm::vec3 c = box->Center();
    // Half the thickness is added so that offset measures the gap to the wall's inner face. With
    // size.z 10, offset 1 and thickness 2 the centre lies 5 + 1 + 1 = 7 out and the inner face 6
    // out.
    AddWall("Wall", {size.x, size.y, t}, c + glm::vec3(0, 0, half.z + offset + t / 2));
    AddWall("Wall", {size.x, size.y, t}, c - glm::vec3(0, 0, half.z + offset + t / 2));
    AddWall("Wall", {t, size.y, size.z}, c - glm::vec3(half.x + offset + t / 2, 0, 0));
    AddWall("Wall", {t, size.y, size.z}, c + glm::vec3(half.x + offset + t / 2, 0, 0));
    // The offset is not used here: with size.y 4 and thickness 1 the floor's centre is 2.5 below
    // the box's centre and its top face meets the box's underside. Only this collider is
    // remembered, for Floor().
    if (makeFloor)
        floor = Engine::Ref<Engine::BoxCollider>(
            &AddWall("Floor", {size.x, t, size.z}, c - glm::vec3(0, half.y + t / 2, 0)));
    if (makeCeil)
        AddWall("Wall", {size.x, t, size.z}, c + glm::vec3(0, half.y + t / 2, 0));
}

} // namespace LibraryOrlix::LevelManagement::Controller

VL_REGISTER_COMPONENT(LibraryOrlix::LevelManagement::Controller::LevelBounds);
