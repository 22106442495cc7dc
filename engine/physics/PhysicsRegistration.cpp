// The physics components that scene and template files may name.

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

VL_REGISTER_COMPONENT(Engine::Rigidbody);
VL_REGISTER_COMPONENT(Engine::BoxCollider);
VL_REGISTER_COMPONENT(Engine::SphereCollider);
VL_REGISTER_COMPONENT(Engine::CapsuleCollider);
