// The render components content may name in scene and template files. The
// ones that need a mesh or material (MeshFilter, MeshRenderer, particles,
// sprites) wait for mesh and material assets; scenes place those from code
// or through game components that build them.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/scenes/ComponentRegistry.h"

VL_REGISTER_COMPONENT(Engine::Camera);
VL_REGISTER_COMPONENT(Engine::Light);
VL_REGISTER_COMPONENT(Engine::LineRenderer);
