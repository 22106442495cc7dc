#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine
{
class SignalBus;
}
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace LibraryOrlix::LevelManagement::Model
{

// The root component of every level scene. Its level context hands it the
// level's place in the catalogue ("LevelIndex", "LevelProgression"), the id
// the catalogue assigned to this load ("Id") and the level's name ("Name").
//
// A level is loaded (shown, not activated), activated by StartLevel, and
// deactivated by FinishLevel. A finish is latched: once one has begun,
// further FinishLevel calls are ignored (a bullet still in flight after the
// win, a dead body rolling into the finish) until the level is activated
// again (SetActivated(true): a start or a revive).
class AbstractLevel : public Engine::Component
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    int LevelIndex() const { return levelIndex; }
    int LevelProgression() const { return levelProgression; }
    const std::string& LevelInstanceId() const { return levelInstanceId; }
    const std::string& LevelName() const { return levelName; }
    bool IsActivated() const { return isActivated; }
    void SetIsActivated(bool value) { SetActivated(value); }
    // A finish has begun and the level was not activated since.
    bool IsFinishing() const { return mFinishing; }

    // The root transform of the level's object hierarchy.
    Engine::Transform& transform() const { return GetTransform(); }
    // "Runtime Generated" under the level root, created on first use: spawned
    // objects go there so they leave with the level.
    Engine::Transform& RuntimeGeneratedRootTransform();

    // World position of the authored camera point (the root's when none).
    virtual glm::vec3 CameraPosition() const;
    // "i_" + index with at least three digits + "_" + name: "i_004_Level 05".
    virtual std::string LevelNameAndIndexFormatted() const;
    virtual void SetActivated(bool activated);
    // Activates the level, reports its start and fires LevelStartSignal.
    virtual void StartLevel();
    // Deactivates the level, then, once OnFinishLevel resolves, reports the
    // completion or failure and fires LevelFinishedSignal. Ignored while a
    // finish is latched.
    virtual void FinishLevel(bool success);
    virtual Engine::Promise<> OnFinishLevel(bool success);
    // Fires LevelResetSignal.
    virtual void ResetToDefault();

protected:
    std::shared_ptr<Engine::SignalBus> SignalBus() const { return mBus; }
    Engine::Ref<Controller::AbstractLevelManagementController> LevelManagementController() const
    {
        return mLevelManagementController;
    }

private:
    int levelIndex = -1;
    int levelProgression = 1;
    std::string levelInstanceId;
    std::string levelName;
    Engine::Ref<Engine::GameObject> cameraPosition;
    bool isActivated = false;
    Engine::Ref<Engine::GameObject> runtimeGeneratedRootTransform;
    bool mFinishing = false;

    std::shared_ptr<Engine::SignalBus> mBus;
    Engine::Ref<Controller::AbstractLevelManagementController> mLevelManagementController;
};

} // namespace LibraryOrlix::LevelManagement::Model
