/*
 * Hands the fields of a world's style to the visitor, each under its own key. The strings are what
 * the visitor sees, so a renamed member should keep its old key for existing assets to match.
 */
#include "game/World/WorldStylingModel.h"

#include "engine/render/AssetField.h"

namespace DefaultNamespace::Game::Scripts::World
{

void WorldStylingModel::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "title", title);
    // Textures go through AssetField with both handle and path; plain values and prop references
    // use Field.
    Engine::AssetField(visitor, "icon", icon, iconPath);
    Engine::Field(visitor, "groundColor", groundColor);
    Engine::Field(visitor, "objectColor", objectColor);
    Engine::Field(visitor, "accentColor", accentColor);
    Engine::Field(visitor, "skyColor", skyColor);
    Engine::AssetField(visitor, "skylineTexture", skylineTexture, skylineTexturePath);
    Engine::AssetField(visitor, "optionalQuadTexture", optionalQuadTexture, optionalQuadTexturePath);
    Engine::Field(visitor, "waterColor", waterColor);
    Engine::Field(visitor, "waterRimMin", waterRimMin);
    Engine::Field(visitor, "waterRimMax", waterRimMax);
    Engine::Field(visitor, "propPrefabs", propPrefabs);
}

} // namespace DefaultNamespace::Game::Scripts::World
