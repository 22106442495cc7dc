#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Engine
{

// What a tween animates, as the tween manager sees it: an identity (for
// "kill / complete every tween on this target") and a liveness test. A
// tween whose target is no longer alive is killed at its next update without
// calling any of its callbacks, so nothing runs into a destroyed object.
//
// The identity is only compared, never dereferenced. Because a dead target
// is recognised by the liveness test first, an address reused by a new object
// can at most find the old object's tweens already dying.
class TweenTarget
{
public:
    TweenTarget() = default;

    // No liveness: the caller guarantees the target outlives the tween (or
    // kills the tween first). Right for plain values owned by a service.
    static TweenTarget Unguarded(const void* identity) { return TweenTarget(identity); }

    // Alive while `token` is: hand out a std::weak_ptr of something the
    // target owns (for example a std::shared_ptr<void> member created with
    // it), and the tween dies with the target.
    static TweenTarget Guarded(const void* identity, std::weak_ptr<const void> token)
    {
        TweenTarget target(identity);
        target.mToken = std::move(token);
        target.mHasToken = true;
        return target;
    }

    // Alive while `isAlive()` returns true. Called once per update of the
    // tween; keep it cheap and free of side effects.
    static TweenTarget Guarded(const void* identity, std::function<bool()> isAlive)
    {
        TweenTarget target(identity);
        target.mIsAlive = std::move(isAlive);
        return target;
    }

    const void* Identity() const { return mIdentity; }
    bool HasIdentity() const { return mIdentity != nullptr; }

    bool IsAlive() const
    {
        if (mHasToken && mToken.expired())
            return false;
        return !mIsAlive || mIsAlive();
    }

private:
    explicit TweenTarget(const void* identity) : mIdentity(identity) {}

    const void* mIdentity = nullptr;
    std::weak_ptr<const void> mToken;
    std::function<bool()> mIsAlive;
    bool mHasToken = false;
};

} // namespace Engine
