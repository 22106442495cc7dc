#pragma once

namespace Engine
{

// Advances every running tween once per frame.
class ITweenSystem
{
public:
    virtual ~ITweenSystem() = default;
    virtual void Update(float scaledSeconds, float unscaledSeconds) = 0;
};

} // namespace Engine
