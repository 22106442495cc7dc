#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace DefaultNamespace::Game::Scripts::World
{

// The look of one world: the three geometry colours, the sky, the skyline,
// the water's colour and rim band, an optional backdrop and the props that
// decorate its levels.
struct WorldStylingModel
{
    static constexpr const char* T = "$title";

    std::string title;
    Engine::TexturePtr icon;
    std::string iconPath;
    glm::vec4 groundColor{1.0f};
    glm::vec4 objectColor{1.0f};
    glm::vec4 accentColor{1.0f};
    glm::vec4 skyColor{1.0f};
    Engine::TexturePtr skylineTexture;
    std::string skylineTexturePath;
    Engine::TexturePtr optionalQuadTexture;
    std::string optionalQuadTexturePath;
    glm::vec4 waterColor{1.0f};
    float waterRimMin = 0.0f;
    float waterRimMax = 1.0f;
    std::vector<Engine::Ref<Engine::GameObject>> propPrefabs;

    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace DefaultNamespace::Game::Scripts::World
