/*
 * Keeps a scene object's own state and tells its world about changes that reach further:
 * activation, parenting and new components. Each method updates the local fields first and calls
 * the world last, because the world may run component callbacks that read them. Scene membership
 * is held by the root of a hierarchy, so reparenting has to carry it over.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <typeinfo>

namespace Engine
{

GameObject::GameObject(World& world, std::string name) : mWorld(&world), mName(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::Description() const
{
    return fmt::format("{} (GameObject)", mName);
}

SceneId GameObject::Scene() const
{
    // Only the root's scene id counts; a child's own id may be stale.
    const Transform* node = &mTransform;
    while (node->Parent())
        node = node->Parent();
    return node->Owner().mScene;
}

bool GameObject::SetLayer(int layer)
{
    if (!VL_VERIFY(layer >= 0 && layer < LayerTable::cCount, "Layer {} of \"{}\" is not in 0..31", layer,
                   mName))
        return false;
    mLayer = layer;
    return true;
}

bool GameObject::SetLayer(std::string_view layerName)
{
    const int layer = LayerTable::Project().NameToLayer(layerName);
    // An unknown name gives -1 and was already reported by NameToLayer, so the range check is not
    // reached.
    return layer >= 0 && SetLayer(layer);
}

void GameObject::SetLayerRecursively(int layer)
{
    if (!VL_VERIFY(layer >= 0 && layer < LayerTable::cCount, "Layer {} of \"{}\" is not in 0..31", layer,
                   mName))
        return;
    // The range was checked once above, so the walk writes the field directly. Walk includes
    // inactive objects by default.
    Walk(
        [layer](GameObject& object)
        {
            object.mLayer = layer;
            return true;
        });
}

void GameObject::SetActive(bool active)
{
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    mWorld->OnActivationChanged(*this);
}

void GameObject::SetSurvivesSceneLoads(bool survive)
{
    // Clearing the flag passes for any object; setting it needs a root.
    if (VL_VERIFY(!survive || !mTransform.Parent(),
                  "Only root objects can survive scene loads; \"{}\" has a parent", mName))
        mSurvivesSceneLoads = survive;
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy, SceneId oldScene)
{
    if (!mTransform.Parent())
    {
        // As a child the object answered with its root's scene, so that id is copied in now that
        // it is a root itself.
        mScene = oldScene;
        mWorld->AddRoot(*this);
    }
    else
    {
        // Survival belongs to roots, so gaining a parent drops it.
        mSurvivesSceneLoads = false;
        mWorld->MarkRootListDirty();
    }
    (void)wasActiveInHierarchy;
    mWorld->RefreshDestroyMarks(*this);
    mWorld->OnActivationChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, ETick ticks, bool disallowMultiple)
{
    if (!VL_VERIFY(component, "AddComponent on \"{}\" was given no component", mName))
        return nullptr;
    if (!VL_VERIFY(!mDestroyPending, "Cannot add {} to \"{}\": the object is being destroyed",
                   component->TypeName(), mName))
        return nullptr;
    if (disallowMultiple)
    {
        // Compares exact dynamic types, so a class derived from an existing component's type does
        // not clash with it.
        const std::type_info& type = typeid(*component);
        for (const auto& existing : mComponents)
        {
            if (!VL_VERIFY(typeid(*existing) != type,
                           "\"{}\" already has a {}; only one is allowed per object", mName,
                           component->TypeName()))
                return nullptr;
        }
    }
    // Owner, ticks and list entry must be in place before Register, which may run Awake and
    // OnEnable at once.
    component->mObject = this;
    component->mTicks = ticks;
    Component* raw = component.get();
    mComponents.push_back(std::move(component));
    mWorld->Register(*raw);
    return raw;
}

} // namespace Engine
