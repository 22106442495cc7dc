#pragma once

#include "engine/scene/FieldVisitor.h"

#include <string>

namespace LibraryOrlix::LevelManagement::Model
{

// A level made from data: a shared scene builds its content from this
// asset, which the level context receives as an instance. Subclasses add
// the data their builder reads.
class AbstractGeneratedLevel
{
public:
    virtual ~AbstractGeneratedLevel() = default;

    // The asset's name; a generated catalogue entry is named after it.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    bool Enabled() const { return enable; }
    void SetEnabled(bool value) { enable = value; }

    virtual void Reflect(Engine::FieldVisitor& visitor)
    {
        Engine::Field(visitor, "name", name);
        Engine::Field(visitor, "enable", enable);
    }

private:
    std::string name;
    bool enable = true;
};

} // namespace LibraryOrlix::LevelManagement::Model
