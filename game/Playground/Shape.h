#pragma once

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Playground
{

enum class EShapeKind
{
    Box,
    RoundedBox,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
};

enum class EShapeLook
{
    Lit,
    Unlit,
    Sky,
};

// Authored geometry: a procedural mesh with a material of one colour, made
// when the object wakes (the engine has no mesh or material assets yet).
// `size` is the shape's bounding box: box edges, a sphere's or capsule's
// diameter in x and height in y, a plane's x and z.
class Shape final : public Engine::Component
{
    VL_COMPONENT(Shape)
public:
    static constexpr bool cDisallowMultiple = true;

    EShapeKind kind = EShapeKind::Box;
    EShapeLook look = EShapeLook::Lit;
    glm::vec3 size{1.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    // Strength of a white rim light (0: none), to lift characters off the ground.
    float rim = 0.0f;
    bool castShadows = true;
    // Level geometry that never moves: drawn merged with the other static
    // geometry of its material.
    bool isStatic = false;
    // Shapes of the same look, colour and rim share one material, so static
    // ones merge into few draws; recolouring one then recolours them all.
    bool shareMaterial = false;

    Shape() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;

    // The renderer's own material (made at Awake), for recolouring.
    Engine::MaterialPtr GetMaterial() const { return mMaterial; }

    // The same geometry made from code, for objects created at run time.
    static void Build(Engine::GameObject& object, EShapeKind kind, const glm::vec3& size,
                      const Engine::Color& color, EShapeLook look = EShapeLook::Lit, float rim = 0.0f,
                      bool castShadows = true, bool shareMaterial = false);

protected:
    void Awake() override;

private:
    Engine::MaterialPtr mMaterial;
};

} // namespace Playground

template <>
struct Engine::EnumTraits<Playground::EShapeKind>
{
    static EnumNames Names();
};

template <>
struct Engine::EnumTraits<Playground::EShapeLook>
{
    static EnumNames Names();
};
