#pragma once

// The engine's stages, timed, for benchmarks that report the game's share of
// a frame (what is left once these are taken out) or the physics step alone.

#include "engine/host/IAnimationSystem.h"
#include "engine/host/IPhysicsSystem.h"
#include "engine/host/ITweenSystem.h"

#include <chrono>
#include <vector>

namespace Bench
{

inline double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `engineMs` adds up transform sync and Bullet's step; `stepSamples` holds
// each step's own time. Contact handlers are game code (the kill volume, the
// finish) and are not counted.
class TimedPhysics final : public Engine::IPhysicsSystem
{
public:
    explicit TimedPhysics(Engine::IPhysicsSystem& inner) : mInner(inner) {}
    void PreStep(float dt) override
    {
        const auto start = std::chrono::steady_clock::now();
        mInner.PreStep(dt);
        engineMs += MsSince(start);
    }
    void Step(float dt) override
    {
        const auto start = std::chrono::steady_clock::now();
        mInner.Step(dt);
        const double ms = MsSince(start);
        engineMs += ms;
        stepSamples.push_back(ms);
    }
    void DispatchContacts() override { mInner.DispatchContacts(); }
    double engineMs = 0.0;
    std::vector<double> stepSamples;

private:
    Engine::IPhysicsSystem& mInner;
};

class TimedTweens final : public Engine::ITweenSystem
{
public:
    explicit TimedTweens(Engine::ITweenSystem& inner) : mInner(inner) {}
    void Update(float scaled, float unscaled) override
    {
        const auto start = std::chrono::steady_clock::now();
        mInner.Update(scaled, unscaled);
        engineMs += MsSince(start);
    }
    double engineMs = 0.0;

private:
    Engine::ITweenSystem& mInner;
};

class TimedAnimation final : public Engine::IAnimationSystem
{
public:
    explicit TimedAnimation(Engine::IAnimationSystem& inner) : mInner(inner) {}
    void Evaluate(float scaled, float unscaled) override
    {
        const auto start = std::chrono::steady_clock::now();
        mInner.Evaluate(scaled, unscaled);
        engineMs += MsSince(start);
    }
    double engineMs = 0.0;

private:
    Engine::IAnimationSystem& mInner;
};

} // namespace Bench
