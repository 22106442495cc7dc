#pragma once

#include "engine/container/TypeName.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

#include <mutex>
#include <string>
#include <vector>

namespace DefaultNamespace
{

// Base of the few game-wide singletons (the career data, the floating
// message line). T derives from ZKT_QZ_Singleton<T> and is a scene component
// like any other: placed in a scene, or made on demand by Instance().
//
// Only the first live T survives: a T woken while another one lives destroys
// its own object at once. When the surviving T is destroyed (the debug
// clear-all reload destroys scene objects) the slot is cleared, so the T of
// the reloaded scene, or the next Instance(), takes over.
//
// T's own start-up goes in SingletonAwake(), its tear-down in
// SingletonDestroy(); a duplicate runs neither. Main thread only: the lock
// is reentrant because creating the instance wakes it inside Instance().
template <class T>
class ZKT_QZ_Singleton : public Engine::Component
{
public:
    // The live T: the one already known, else one found among the active
    // objects of `world`, else a new one on a new object that survives scene
    // loads. The reference is for the current call; keep Instance() calls,
    // not the result, across frames.
    static T& Instance(Engine::World& world)
    {
        std::lock_guard guard(_lock);
        if (!IsLive(_instance.Get()))
        {
            _instance.Reset();
            std::vector<T*> live;
            for (T* found : world.FindObjectsOfType<T>())
                if (IsLive(found))
                    live.push_back(found);
            if (!live.empty())
            {
                _instance = live.front();
                if (live.size() > 1)
                {
                    Engine::Log::Error(
                        "[Singleton] Something went really wrong  - there should never be more "
                        "than 1 singleton! Reopenning the scene might fix it.");
                    return *live.front();
                }
            }
            else
            {
                Engine::GameObject& object = world.CreateObject("(singleton) " + FullTypeName());
                object.SetSurvivesSceneLoads(true);
                // Known before it wakes, so that a wake-up deferred by a
                // creation batch still recognises itself as the instance.
                T* created = object.AddComponent<T>();
                _instance = created;
                Engine::Log::Info("[Singleton] An instance of {} is needed in the scene, so '{}' was created "
                                  "with SetSurvivesSceneLoads.",
                                  T::StaticTypeName(), object.Description());
            }
        }
        return *_instance.Get();
    }

    // The type's namespace-qualified name, "DefaultNamespace.GameDataManager".
    static std::string FullTypeName()
    {
        std::string name(Engine::Detail::CompilerTypeName<T>());
        for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
            name.replace(at, 2, ".");
        return name;
    }

protected:
    ZKT_QZ_Singleton() = default;

    virtual void SingletonAwake() {}
    virtual void SingletonDestroy() {}

    void Awake() final
    {
        T* self = static_cast<T*>(this);
        T* current = _instance.Get();
        if (isCreated && IsLive(current) && current != self)
        {
            mDuplicate = true;
            GetWorld().Destroy(Owner());
            return;
        }
        isCreated = true;
        _instance = self;
        SingletonAwake();
    }

    void OnDestroy() final
    {
        if (mDuplicate)
            return;
        SingletonDestroy();
        if (_instance.Get() == static_cast<T*>(this))
        {
            _instance.Reset();
            isCreated = false;
        }
    }

private:
    static bool IsLive(const T* candidate) { return candidate && !candidate->IsDestroyPending(); }

    static inline Engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool isCreated = false;

    Engine::RuntimeOnly<bool> mDuplicate;
};

} // namespace DefaultNamespace
