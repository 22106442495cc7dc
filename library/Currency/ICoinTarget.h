#pragma once

namespace Engine
{
class Transform;
}

namespace LibraryOrlix::Currency
{

class ICurrencyReceivable;

// Where flying coins go: a place on the interface and the receiver that
// counts them when they land. Implemented by components, so holders keep a
// Ref to it and never a pointer across frames.
class ICoinTarget
{
public:
    virtual ~ICoinTarget() = default;
    virtual Engine::Transform& TargetTransform() = 0;
    // Null when the receiver is gone (its screen was unloaded).
    virtual ICurrencyReceivable* CurrencyReceiver() = 0;
};

} // namespace LibraryOrlix::Currency
