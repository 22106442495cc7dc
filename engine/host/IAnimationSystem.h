#pragma once

namespace Engine
{

// Evaluates every animator once per frame, after the routines and tweens and
// before the late updates (which may override the animated pose).
class IAnimationSystem
{
public:
    virtual ~IAnimationSystem() = default;
    virtual void Evaluate(float scaledSeconds, float unscaledSeconds) = 0;
};

} // namespace Engine
