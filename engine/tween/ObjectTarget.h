#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/TweenTarget.h"

namespace Engine
{

// A tween target bound to a scene object or component: alive until the
// object is destroyed, counting from the Destroy() call (a tween does not
// animate an object that is going away at the end of the frame). The
// identity defaults to the object itself; the transform helpers pass the
// Transform so that KillTweensOf(&transform) finds them.
inline TweenTarget ObjectTarget(const Object& object, const void* identity = nullptr)
{
    const ObjectId id = object.Id();
    return TweenTarget::Guarded(identity ? identity : &object,
                                [id]
                                {
                                    const Object* live = Object::Resolve(id);
                                    return live && !live->IsDestroyPending();
                                });
}

} // namespace Engine
