#pragma once

#include "engine/core/Assert.h"

#include <unordered_map>

namespace Engine
{

class World;

// The one facility of type T that serves a world (its physics, its
// animation), for components that find it when they are enabled. A
// facility attaches itself when made and detaches when destroyed.
template <class T>
class PerWorld
{
public:
    static bool Attach(const World& world, T& facility, const char* name)
    {
        if (!VL_VERIFY(!Map().contains(&world), "{}: this World already has one", name))
            return false;
        Map()[&world] = &facility;
        return true;
    }

    static void Detach(const World& world, const T& facility)
    {
        auto found = Map().find(&world);
        if (found != Map().end() && found->second == &facility)
            Map().erase(found);
    }

    static T* Of(const World& world)
    {
        auto found = Map().find(&world);
        return found == Map().end() ? nullptr : found->second;
    }

private:
    static std::unordered_map<const World*, T*>& Map()
    {
        static std::unordered_map<const World*, T*> facilities;
        return facilities;
    }
};

} // namespace Engine
