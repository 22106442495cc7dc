/*
 * Interface through which audio is advanced by unscaled elapsed seconds.
 */
#pragma once

namespace Engine
{

class IAudioSystem
{
public:
    virtual ~IAudioSystem() = default;
    virtual void Update(float unscaledSeconds) = 0;
};

} // namespace Engine
