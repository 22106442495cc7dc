#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/FieldVisitor.h"

#include <string>
#include <vector>

namespace DefaultNamespace::Assets::Game::Scripts::Bonus
{

// The points of won levels as a developer plays them, collected to tune
// each level's maximum attainable points. Lives for the run of the main
// context; the debug page switches the collecting on.
class LevelPlayStatisticsModel
{
public:
    VL_TYPE_NAME(LevelPlayStatisticsModel);

    struct Entry
    {
        std::string levelName;
        int points = 0;

        void Reflect(Engine::FieldVisitor& v)
        {
            Engine::Field(v, "levelName", levelName);
            Engine::Field(v, "points", points);
        }
    };

    std::vector<Entry> entries;

    void Reflect(Engine::FieldVisitor& v) { Engine::Field(v, "entries", entries); }

    void Add(std::string levelName, int points) { entries.push_back({std::move(levelName), points}); }
    void Clear() { entries.clear(); }
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Bonus
