#pragma once

namespace DefaultNamespace
{

// The player character of the current level, as the upgrade purchase sees
// it: it cheers when punch power is bought. The main context resolves it
// afresh at each use, so it always names the level being shown.
class IPlayerCheer
{
public:
    virtual ~IPlayerCheer() = default;
    virtual void PlayCheerAnimation() = 0;
};

} // namespace DefaultNamespace
