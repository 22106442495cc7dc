#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <utility>

namespace Engine
{
class Injection;
class Random;
} // namespace Engine

namespace DefaultNamespace
{

class QuorbitMediator;

// Chooses whether a won level offers a reward multiplier video, and which
// multiplier. No screen of this edition asks it.
class LevelWinRvController
{
public:
    void Inject(Engine::Injection& injection);

    // No video: false. Every fourth level: true. Otherwise only after a
    // bonus sequence was played.
    bool ShowRvForLevel(int levelProgression, bool bonusPlayed) const;
    // 2 or 3, evenly, with the phrase key of its caption.
    std::pair<int, std::string> GetRV(Engine::Random& random) const;
    std::pair<int, std::string> GetRV() const;

private:
    Engine::Ref<QuorbitMediator> mMediator;
};

} // namespace DefaultNamespace
