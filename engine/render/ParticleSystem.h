#pragma once

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"

namespace Engine
{

enum class EParticleStopAction
{
    None,
    Disable, // deactivates the object when a play has ended
    Destroy, // destroys the object (one-shot effects)
};

// A particle system on a scene object: simulated every frame from the
// object's transform (game time unless useUnscaledTime), drawn as
// billboards. Not counted in render bounds (they follow effects, not
// geometry). Authored with the settings' fields beside "material",
// "stopAction" and "useUnscaledTime" (engine/render/README.md). A system
// under an interface canvas can be drawn by the canvas instead, in its
// order among the elements (UiParticles).
class ParticleSystem final : public Component
{
    VL_COMPONENT(ParticleSystem)
public:
    static constexpr ETick cTicks = ETick::Update;
    static constexpr bool cDisallowMultiple = true;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : mEmitter(std::move(settings)) {}

    const ParticleSettings& Settings() const { return mEmitter.Settings(); }
    ParticleSettings& MutableSettings() { return mEmitter.MutableSettings(); }
    const ParticleEmitter& Emitter() const { return mEmitter; }

    // With children: every particle system below as well, as engines do.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emission on or off for this system and (inactive ones included) every
    // child system; particles already alive finish their life.
    void SetEmissionEnabled(bool enabled, bool withChildren = true);
    void Emit(int count) { mEmitter.Emit(count); }
    bool IsPlaying() const { return mEmitter.IsPlaying(); }
    bool IsEmitting() const { return mEmitter.IsEmitting(); }
    bool IsAlive(bool withChildren = true) const;
    std::size_t ParticleCount() const { return mEmitter.ParticleCount(); }

    MaterialPtr material;
    EParticleStopAction stopAction = EParticleStopAction::None;
    bool useUnscaledTime = false;
    // Raised when a play has ended and its last particle died.
    Event<> Stopped;

    // Set by whatever draws the particles itself (an interface canvas):
    // the scene's cameras then leave them out.
    void SetDrawnElsewhere(bool elsewhere) { mDrawnElsewhere = elsewhere; }
    bool IsDrawnElsewhere() const { return mDrawnElsewhere; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    ParticleSystem(const ParticleSystem& other);
    void Awake() override;
    void Update() override;

private:
    ParticleEmitter mEmitter;
    ScopedConnection mFinished;
    std::string mMaterialPath;
    bool mDrawnElsewhere = false;
};

template <>
struct EnumTraits<EParticleStopAction>
{
    static EnumNames Names();
};

} // namespace Engine
