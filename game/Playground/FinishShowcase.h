#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{
class FinishController;
}

namespace Playground
{

// Plays the end of a level on a chest: the lid opens, confetti, and a burst
// of gems that are all collected; then a burst again every few seconds.
// For looking at the chest, never part of a level.
class FinishShowcase final : public Engine::Component
{
    VL_COMPONENT(FinishShowcase)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::Ref<DefaultNamespace::FinishController> finish;
    // Seconds before the chest opens, and gems per burst.
    float delay = 0.4f;
    int gems = 10;

protected:
    void Start() override;

private:
    void Play();
};

} // namespace Playground
