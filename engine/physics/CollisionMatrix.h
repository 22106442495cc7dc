#pragma once

#include <array>
#include <cstdint>

namespace Engine
{

// Which layer pairs collide (and touch triggers): project configuration,
// symmetric, all pairs on by default.
class CollisionMatrix
{
public:
    CollisionMatrix() { mRows.fill(0xffffffffu); }

    void SetCollides(int layerA, int layerB, bool collides);
    bool Collides(int layerA, int layerB) const
    {
        return (mRows[static_cast<std::size_t>(layerA & 31)] >> (layerB & 31)) & 1u;
    }
    // Bit b of the result: layer `layer` collides with layer b.
    std::uint32_t Row(int layer) const { return mRows[static_cast<std::size_t>(layer & 31)]; }

    friend bool operator==(const CollisionMatrix&, const CollisionMatrix&) = default;

private:
    std::array<std::uint32_t, 32> mRows;
};

} // namespace Engine
