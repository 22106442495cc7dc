// The render components content may name in scene and template files; the
// meshes, materials and textures they name load through RenderAssets.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scenes/ComponentRegistry.h"

VL_REGISTER_COMPONENT(Engine::Camera);
VL_REGISTER_COMPONENT(Engine::Light);
VL_REGISTER_COMPONENT(Engine::LineRenderer);
VL_REGISTER_COMPONENT(Engine::MeshFilter);
VL_REGISTER_COMPONENT(Engine::MeshRenderer);
VL_REGISTER_COMPONENT(Engine::ParticleSystem);
VL_REGISTER_COMPONENT(Engine::SpriteRenderer);
