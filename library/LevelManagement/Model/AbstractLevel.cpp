/*
 * Takes a level from start to finish and announces each step to the management controller and then
 * to the signal bus. Inject fills in the level's identity and those two receivers, which may be
 * absent and are therefore checked before use. FinishLevel reports only after the promise from
 * OnFinishLevel resolves, so a subclass can play an ending first. The mFinishing latch, cleared by
 * activation, keeps one ending from being reported twice.
 */
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"
#include "engine/scene/World.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/LevelManagement/Controller/EProgressionStatus.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"

#include <fmt/format.h>

#include <cstdlib>

namespace LibraryOrlix::LevelManagement::Model
{

using Controller::EProgressionStatus;

// Only the camera point is authored data; the other fields are injected or change during play.
void AbstractLevel::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "cameraPosition", cameraPosition);
}

void AbstractLevel::Inject(Engine::Injection& injection)
{
    // Optional, so a level scene can also be opened on its own (previews,
    // tools); the catalogue always provides them.
    injection.Optional(levelIndex, "LevelIndex");
    injection.Optional(levelProgression, "LevelProgression");
    injection.Optional(levelInstanceId, "Id");
    injection.Optional(levelName, "Name");
    injection.Optional(mBus);
    injection.Optional(mLevelManagementController);
}

Engine::Transform& AbstractLevel::RuntimeGeneratedRootTransform()
{
    // Tested on every call, so a root that has been destroyed is replaced by a new one.
    if (!runtimeGeneratedRootTransform.IsValid())
        runtimeGeneratedRootTransform =
            GetWorld().CreateObject("Runtime Generated", &GetTransform()).GetRef();
    return runtimeGeneratedRootTransform->GetTransform();
}

glm::vec3 AbstractLevel::CameraPosition() const
{
    return cameraPosition ? cameraPosition->GetTransform().Position() : GetTransform().Position();
}

std::string AbstractLevel::LevelNameAndIndexFormatted() const
{
    // The "000" pattern: at least three digits, a minus sign in front.
    const std::string digits = fmt::format("{:03}", std::abs(static_cast<long long>(levelIndex)));
    // The sign is added by hand because zero padding counts it as a digit place: -1 would give
    // "-01", while this gives "-001".
    return "i_" + std::string(levelIndex < 0 ? "-" : "") + digits + "_" + levelName;
}

void AbstractLevel::SetActivated(bool activated)
{
    isActivated = activated;
    // Deactivation must not clear the latch, because FinishLevel deactivates the level right after
    // setting it.
    if (activated)
        mFinishing = false;
}

// Activation comes first, so whoever receives the report or the signal already sees an active
// level.
void AbstractLevel::StartLevel()
{
    SetActivated(true);
    if (mLevelManagementController)
        mLevelManagementController->TriggerProgressionEvent(*this, EProgressionStatus::Start);
    if (mBus)
        mBus->TryFire(Signals::LevelStartSignal{});
}

void AbstractLevel::FinishLevel(bool success)
{
    if (mFinishing)
        return;
    // Set before the virtual calls below, so a FinishLevel made from inside them is ignored.
    mFinishing = true;
    SetActivated(false);
    Engine::Ref<AbstractLevel> self(this);
    OnFinishLevel(success)
        .Then(
            [self, success]
            {
                // The level may have been unloaded while its end ran.
                AbstractLevel* level = self.Get();
                if (!level)
                    return;
                if (level->mLevelManagementController)
                    level->mLevelManagementController->TriggerProgressionEvent(
                        *level, success ? EProgressionStatus::Complete : EProgressionStatus::Fail);
                if (level->mBus)
                    level->mBus->TryFire(Signals::LevelFinishedSignal(self, success));
            })
        .Done(TypeName());
}

// The default has no ending to wait for; an override returns a promise that resolves once its
// ending is over.
Engine::Promise<> AbstractLevel::OnFinishLevel(bool /*success*/)
{
    return Engine::Resolved();
}

// Only sends the signal; the activation state and the finish latch stay as they are.
void AbstractLevel::ResetToDefault()
{
    if (mBus)
        mBus->TryFire(Signals::LevelResetSignal{});
}

} // namespace LibraryOrlix::LevelManagement::Model
