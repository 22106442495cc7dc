#pragma once

#include "game/Levels/GemController.h"
#include "game/Opponents/IGemDrop.h"

#include <memory>

namespace Engine
{
class Injection;
}

namespace DefaultNamespace
{

// An opponent's gems come out of the level's gem factory, so they leave with
// the level and fly to the player like every other gem.
class LevelGemDrop final : public IGemDrop
{
public:
    void Inject(Engine::Injection& injection);
    void Create(const glm::vec3& position, int amount) override;

private:
    std::shared_ptr<Game::Scripts::GemController::Factory> factory;
};

} // namespace DefaultNamespace
