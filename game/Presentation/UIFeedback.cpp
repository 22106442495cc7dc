/*
 * Switches its own object off in Awake and again in Cancel; nothing here switches it on.
 */
#include "game/Presentation/UIFeedback.h"

#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(UIFeedback);

void UIFeedback::Awake()
{
    Owner().SetActive(false);
}

void UIFeedback::Cancel()
{
    Owner().SetActive(false);
}

} // namespace DefaultNamespace
