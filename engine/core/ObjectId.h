#pragma once

#include <cstdint>

namespace Engine
{

// What a handle stores: a slot in the process-wide object table and the
// generation that slot had when the handle was made. Zero is "none". It lives
// apart from Object so that schedulers and tables below the scene can key on
// objects without knowing what an object is.
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNone() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

} // namespace Engine
