#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/core/Assert.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
{

namespace
{
void SetLayerInternal(Engine::GameObject& object, int layer)
{
    object.SetLayer(layer);
    for (Engine::Transform* child : object.GetTransform().Children())
        SetLayerInternal(child->Owner(), layer);
}
} // namespace

void SetLayerRecursive(Engine::GameObject& object, int layer)
{
    if (!VL_VERIFY(layer >= 0 && layer < 32, "SetLayerRecursive: layer {} is not in 0..31", layer))
        return;
    SetLayerInternal(object, layer);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
