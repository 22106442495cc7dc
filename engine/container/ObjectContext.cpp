/*
 * Keeps a count of live object contexts, copies included, so LiveCount answers without searching
 * the scene.
 */
#include "engine/container/ObjectContext.h"

namespace Engine
{
namespace
{
int gLive = 0;
}

ObjectContext::ObjectContext()
{
    ++gLive;
}

ObjectContext::ObjectContext(const ObjectContext& other) : Component(other)
{
    ++gLive;
}

ObjectContext::~ObjectContext()
{
    --gLive;
}

int ObjectContext::LiveCount()
{
    return gLive;
}

} // namespace Engine
