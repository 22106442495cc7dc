#pragma once

#include "engine/core/Event.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine
{
class DebugConsole;
class DebugPage;
} // namespace Engine

namespace Playground
{

class Flingable;
class LaserTurret;
class PlaygroundCharacter;

// The playground's page in the debug console: the runner's speed and
// ragdoll switch, the turret's tracking and hit count, and buttons that
// fling every box or put them back. Rows that change on their own (ragdoll
// by key, hits, speed) are announced through the page's PropertyChanged.
class PlaygroundDebugPage final : public Engine::Component
{
    VL_COMPONENT(PlaygroundDebugPage)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    Engine::Ref<PlaygroundCharacter> character;
    Engine::Ref<LaserTurret> turret;

    PlaygroundDebugPage() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    const std::shared_ptr<Engine::DebugPage>& Page() const { return mPage; }
    void FlingAll();
    void ResetBoxes();

protected:
    PlaygroundDebugPage(const PlaygroundDebugPage& other);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct BoxStart
    {
        Engine::Ref<Flingable> box;
        Engine::Pose pose;
    };

    std::shared_ptr<Engine::DebugConsole> mConsole;
    std::shared_ptr<Engine::DebugPage> mPage;
    std::vector<BoxStart> mBoxes;
    Engine::ScopedConnection mRagdollChanged;
    Engine::ScopedConnection mHit;
};

} // namespace Playground
