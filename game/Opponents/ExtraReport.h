#pragma once

#include "game/Opponents/ExtraType.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace
{

// One announced extra, with what the gameplay screen needs to show it where
// it happened: the kind (its text comes from ExtraStr), the world point to
// float the report from (the struck opponent's body, the pick-up; the HUD
// projects it with its own camera), the bonus gems it paid, and its place
// in a streak — the second and third body of one chain, or of one blast,
// come as count 2 and 3, so the screen can say "x3" instead of stacking
// three equal popups.
struct ExtraReport
{
    ExtraType kind = ExtraType::normal;
    glm::vec3 worldPosition{0.0f};
    int gems = 0;
    int count = 1;
};

} // namespace DefaultNamespace
