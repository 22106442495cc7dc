/*
 * Decides which catalogue entry is played now and which comes next. Two inherited counters drive
 * it: levelIndex, a position in the ordered list, and levelProgression, which goes on growing
 * through replays. IncreaseLevel advances them and saves, taking its next index from
 * GetNextLevelIndex. That method and the enumerator both leave the choice of entry to
 * PeakLevelIndex, which changes no state.
 */
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"

#include "engine/log/Log.h"
#include "engine/scenes/ComponentRegistry.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"

#include <limits>

namespace LibraryOrlix::LevelManagement::Controller
{

using Model::LevelWrapper;

namespace
{
// Stays at the largest int instead of overflowing, which is undefined for signed numbers.
int PlusOne(int value)
{
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}
} // namespace

// Null comes back only for an empty list; a bad index is repaired and still yields an entry.
const LevelWrapper* DefaultLevelManagementController::GetLevelAtIndex(int index)
{
    const int count = OrderedLevelCount();
    if (count == 0)
    {
        Engine::Log::Error(
            "[{0}] The ordered levels list is empty! Could not load level with index {1}. Are the "
            "levels enabled, and was the ordered levels list ever generated in the editor?",
            TypeName(), index);
        return nullptr;
    }
    if (index >= count || index < 0)
    {
        // An override level silences the message only; the index is reset either way.
        if (!IsOverrideLevelSet())
            Engine::Log::Error(
                "[{0}] Loading level with index {1} is out of bounds of the ordered levels list "
                "(count = {2}).\r\nResetting LevelIndex and saving.",
                TypeName(), index, count);
        SetLevelIndex(0);
        // The local copy has to follow the reset, or the return below would read outside the list.
        index = 0;
    }
    return &OrderedLevel(index);
}

// With 5 entries, index 7 wraps to 2. At progression 4 the result is 2; at progression 5 the scan
// tries entries 2, 3 and 4 and falls back to 2 if none is enabled for replays.
int DefaultLevelManagementController::PeakLevelIndex(int index, int progression) const
{
    const int count = OrderedLevelCount();
    if (count == 0)
        return 0;
    // Negative values are clamped first because the remainder of a negative number is not positive
    // in C++.
    if (index < 0)
        index = 0;
    if (index >= count)
        index %= count;
    if (progression < count)
        return index;
    for (int i = index; i < count; ++i)
        if (OrderedLevel(i).enabledOnSecondPlaythrough)
            return i;
    return index;
}

// Both counters are advanced, since the entry must be chosen for the progression it will be played
// at.
int DefaultLevelManagementController::GetNextLevelIndex() const
{
    return PeakLevelIndex(PlusOne(levelIndex), PlusOne(levelProgression));
}

AbstractLevelManagementController::LevelWrapperEnumerator
DefaultLevelManagementController::GetLevelWrapperEnumeratorFromCurrent()
{
    Engine::Ref<DefaultLevelManagementController> self(this);
    // The closure walks its own copies of the counters, so looking ahead leaves the controller's
    // state alone. Null means the controller is gone or the list is empty; otherwise the walk has
    // no end.
    return [self, index = levelIndex, progression = levelProgression]() mutable -> const LevelWrapper*
    {
        const DefaultLevelManagementController* controller = self.Get();
        if (!controller || controller->OrderedLevelCount() == 0)
            return nullptr;
        const LevelWrapper* entry = &controller->OrderedLevel(controller->PeakLevelIndex(index, progression));
        // Wrap the counters themselves so an endless walk never overflows.
        index = PlusOne(index) % controller->OrderedLevelCount();
        progression = PlusOne(progression);
        return entry;
    };
}

// An empty list must be caught first, as count - 1 would give -1.
void DefaultLevelManagementController::SetLevelIndex(int index)
{
    const int count = OrderedLevelCount();
    if (count == 0 || index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    AbstractLevelManagementController::SetLevelIndex(index);
}

void DefaultLevelManagementController::IncreaseLevel()
{
    const int oldProgression = levelProgression;
    const int newProgression = PlusOne(levelProgression);
    if (OrderedLevelCount() == 0)
        Engine::Log::Info("[{0}] Increasing level progression from {1} -> {2}.", TypeName(), oldProgression,
                          newProgression);
    else
    {
        // The dereference relies on the list not being empty, which the branch above has ruled
        // out.
        const LevelWrapper& entry = *GetLevelAtIndex(levelIndex);
        if (entry.IsGeneratedLevel() && entry.repeatInfinitely)
            Engine::Log::Info(
                "[{0}] Level {1} is set to repeat. Increasing level progression from {2} -> {3}.", TypeName(),
                levelIndex, oldProgression, newProgression);
        else
        {
            // Computed before levelProgression is updated below, because GetNextLevelIndex adds
            // one itself and would otherwise count the step twice.
            const int next = GetNextLevelIndex();
            if (IsOverrideLevelSet())
                Engine::Log::Info("{}",
                                  std::string("[") + TypeName() +
                                      "] NOTE: level will stay the same because an override level is set.");
            Engine::Log::Info("[{0}] Increasing level from {1} -> {2}, level progression from {3} -> {4}.",
                              TypeName(), levelIndex, next, oldProgression, newProgression);
            SetLevelIndex(next);
        }
    }
    // Lifts a stored negative progression back to 1: -5 would become -4 and is raised to 1.
    levelProgression = std::max(1, newProgression);
    SaveIfAllowed();
}

} // namespace LibraryOrlix::LevelManagement::Controller
