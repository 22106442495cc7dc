/*
 * Repeats a chest opening through a promise chain that ends by calling Play again; Start launches
 * the first round.
 */
#include "game/Playground/FinishShowcase.h"

#include "game/Levels/FinishController.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/content/ComponentRegistry.h"

namespace Playground
{

VL_REGISTER_COMPONENT(FinishShowcase);

void FinishShowcase::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "finish", finish);
    Engine::Field(visitor, "delay", delay);
    Engine::Field(visitor, "gems", gems);
}

void FinishShowcase::Start()
{
    Play();
}

void FinishShowcase::Play()
{
    // A round lasts `delay`, then until SpawnCurrency's promise resolves, then one second more.
    DefaultNamespace::PromiseTools::Duration(*this, delay, true)
        .Then(
            [this]
            {
                // Resolving instead of stopping keeps the loop alive, so a missing finish is
                // looked for again next round.
                if (!finish)
                    return Engine::Resolved();
                finish->PlayOpen();
                finish->PlayConfetti();
                return finish->SpawnCurrency(gems);
            })
        .Then([this] { return DefaultNamespace::PromiseTools::Duration(*this, 1.0f, true); })
        .Then([this] { Play(); })
        .Done("FinishShowcase");
}

} // namespace Playground
