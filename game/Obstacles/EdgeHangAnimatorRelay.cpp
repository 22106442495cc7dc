/*
 * Passes the clip event named OnFinish on to subscribers of Finish; events with other names are
 * ignored.
 */
#include "game/Obstacles/EdgeHangAnimatorRelay.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(EdgeHangAnimatorRelay);

void EdgeHangAnimatorRelay::OnAnimationEvent(std::string_view function, std::string_view, bool)
{
    if (function == "OnFinish")
        OnFinish();
}

} // namespace DefaultNamespace
