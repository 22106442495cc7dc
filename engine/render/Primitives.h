#pragma once

#include "engine/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine::Primitives
{

// Procedural shapes, centred on the origin, with the sizes of the usual
// editor primitives by default (unit box, sphere of diameter 1, capsule and
// cylinder 2 high along +y, a 10x10 ground plane, a unit quad facing -z so a
// default camera sees it). `segments` is around the y axis, `rings` from pole
// to pole.
MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f));
MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 3);
// The box with each edge cut by one flat bevel of `radius` (smoothly
// shaded across it): a rounded box's look in 44 triangles.
MeshPtr ChamferedBox(const glm::vec3& size, float radius);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 12);
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr Plane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
MeshPtr Quad(const glm::vec2& size = glm::vec2(1.0f));

} // namespace Engine::Primitives
