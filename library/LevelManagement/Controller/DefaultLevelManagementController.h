#pragma once

#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

namespace LibraryOrlix::LevelManagement::Controller
{

// The catalogue played in order, then replayed with the entries not marked
// for second playthroughs skipped.
class DefaultLevelManagementController : public AbstractLevelManagementController
{
    VL_COMPONENT(DefaultLevelManagementController)
public:
    // Empty catalogue: logs why and gives null. An index outside it (an
    // update shipped fewer levels than the player had reached, or a damaged
    // store) logs, resets the index to 0, saves and gives entry 0.
    const Model::LevelWrapper* GetLevelAtIndex(int index) override;
    LevelWrapperEnumerator GetLevelWrapperEnumeratorFromCurrent() override;
    // Wraps: an index past the end becomes 0, a negative one the last entry.
    void SetLevelIndex(int index) override;
    void IncreaseLevel() override;

    // The entry to play for `index` at `levelProgression`: on the first pass
    // (progression below the catalogue size) the index itself (wrapped);
    // afterwards the first entry from the index on that is enabled for
    // second playthroughs, or the index itself when none follows (the scan
    // does not wrap). 0 for an empty catalogue.
    int PeakLevelIndex(int index, int levelProgression) const;
    int GetNextLevelIndex() const;
    int NextLevelIndex() const { return GetNextLevelIndex(); }
};

} // namespace LibraryOrlix::LevelManagement::Controller
