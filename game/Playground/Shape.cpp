/*
 * Turns authored shape settings into a procedural mesh and a one-colour material on the object
 * itself. Awake passes the reflected fields to the static Build, which code can also call directly
 * on objects that have no Shape. Build fits the object with a mesh filter and a renderer, taking
 * the material either fresh or from a cache shared by all callers.
 */
#include "game/Playground/Shape.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/ComponentRegistry.h"

#include <algorithm>

namespace Playground
{
namespace
{
Engine::MeshPtr MakeMesh(EShapeKind kind, const glm::vec3& size)
{
    using namespace Engine;
    // The wider of x and z sets the radius of round shapes, so a size of (1, 2, 3) gives 1.5 and
    // the cross-section stays circular.
    const float radius = 0.5f * std::max(size.x, size.z);
    // Level pieces are seen from the game camera metres away and the look is
    // low-poly: a few hundred triangles a piece at most, since every one is
    // shaded on the main thread of a software rasteriser.
    switch (kind)
    {
    case EShapeKind::Box:
        return Primitives::Box(size);
    case EShapeKind::RoundedBox:
        // The rounding follows the shortest edge, so it fits thin boxes too: a size of (2, 1, 4)
        // is rounded by 0.1.
        return Primitives::RoundedBox(size, 0.1f * std::min({size.x, size.y, size.z}), 1);
    case EShapeKind::Sphere:
        return Primitives::Sphere(radius, 16, 10);
    case EShapeKind::Capsule:
        // The height is raised to at least the diameter, as the two end caps need that much: a
        // size of (1, 0.5, 1) gives radius 0.5 and height 1.
        return Primitives::Capsule(radius, std::max(size.y, 2.0f * radius), 12, 6);
    case EShapeKind::Cylinder:
        return Primitives::Cylinder(radius, size.y, 16);
    case EShapeKind::Plane:
        return Primitives::Plane({size.x, size.z}, 4);
    }
    // Reached only when kind holds a value outside the enumerators; such a shape becomes a plain
    // box.
    return Primitives::Box(size);
}

Engine::MaterialPtr MakeMaterial(const std::string& name, EShapeLook look, const Engine::Color& color,
                                 float rim)
{
    using namespace Engine;
    const ShaderId shader = look == EShapeLook::Sky     ? BuiltinShader::Sky
                            : look == EShapeLook::Unlit ? BuiltinShader::Unlit
                                                        : BuiltinShader::Lit;
    auto material = std::make_shared<Material>(name, shader);
    material->SetColor(color);
    if (look == EShapeLook::Sky)
    {
        // Seen from inside: both faces, and the horizon a paler tone of the top.
        material->SetCullMode(ECullMode::Off);
        material->SetColor("_HorizonColor", Color(0.85f, 0.9f, 0.95f));
    }
    // The rim's strength travels in the alpha of a white colour; at zero or below the property is
    // left unset.
    if (rim > 0.0f)
        material->SetColor("_RimColor", Color(1.0f, 1.0f, 1.0f, rim));
    return material;
}

// Materials stay alive through their renderers only: the cache holds them
// weakly, so a look no shape uses any more is freed.
Engine::MaterialPtr SharedMaterial(EShapeLook look, const Engine::Color& color, float rim)
{
    struct Key
    {
        EShapeLook look;
        Engine::Color color;
        float rim;
    };
    static std::vector<std::pair<Key, std::weak_ptr<Engine::Material>>> cache;
    // Expired entries go before the search, so the list does not grow with dead looks and a match
    // below still has a material to lock.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    // The match is exact on each component: colours that differ by the smallest fraction get
    // separate materials and do not merge.
    for (const auto& [key, material] : cache)
        if (key.look == look && key.rim == rim && key.color.r == color.r && key.color.g == color.g &&
            key.color.b == color.b && key.color.a == color.a)
            return material.lock();
    Engine::MaterialPtr material = MakeMaterial("Shared shape", look, color, rim);
    cache.push_back({{look, color, rim}, material});
    return material;
}
} // namespace

void Shape::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "kind", kind);
    Engine::Field(visitor, "look", look);
    Engine::Field(visitor, "size", size);
    Engine::Field(visitor, "color", color);
    Engine::Field(visitor, "rim", rim);
    Engine::Field(visitor, "castShadows", castShadows);
    Engine::Field(visitor, "isStatic", isStatic);
    Engine::Field(visitor, "shareMaterial", shareMaterial);
}

void Shape::Build(Engine::GameObject& object, EShapeKind kind, const glm::vec3& size,
                  const Engine::Color& color, EShapeLook look, float rim, bool castShadows,
                  bool shareMaterial)
{
    // Existing components are reused, so calling Build again on an object replaces its mesh and
    // material instead of adding a second filter or renderer.
    if (auto* filter = object.GetComponent<Engine::MeshFilter>())
        filter->SetSharedMesh(MakeMesh(kind, size));
    else
        object.AddComponent<Engine::MeshFilter>(MakeMesh(kind, size));
    Engine::MaterialPtr material =
        shareMaterial ? SharedMaterial(look, color, rim) : MakeMaterial(object.Name(), look, color, rim);
    auto* renderer = object.GetComponent<Engine::MeshRenderer>();
    if (renderer == nullptr)
        renderer = object.AddComponent<Engine::MeshRenderer>(material);
    else
        renderer->SetSharedMaterial(material);
    // Only lit shapes take part in shadows: an Unlit or Sky shape casts none even when castShadows
    // is true.
    renderer->castShadows = castShadows && look == EShapeLook::Lit;
    renderer->receiveShadows = look == EShapeLook::Lit;
}

void Shape::Awake()
{
    Build(Owner(), kind, size, Engine::Color(color.r, color.g, color.b, color.a), look, rim, castShadows,
          shareMaterial);
    // Build takes no static flag, so it is set here, after Build has made sure that a renderer
    // exists.
    Owner().GetComponent<Engine::MeshRenderer>()->isStatic = isStatic;
    mMaterial = Owner().GetComponent<Engine::MeshRenderer>()->SharedMaterial();
}

} // namespace Playground

Engine::EnumNames Engine::EnumTraits<Playground::EShapeKind>::Names()
{
    // Names carry no values of their own, so their order must follow the enumerators: Box is 0 and
    // Plane is 5. A new kind needs its name at the same position.
    static const char* const names[] = {"Box", "RoundedBox", "Sphere", "Capsule", "Cylinder", "Plane"};
    return {names, std::size(names)};
}

Engine::EnumNames Engine::EnumTraits<Playground::EShapeLook>::Names()
{
    static const char* const names[] = {"Lit", "Unlit", "Sky"};
    return {names, std::size(names)};
}

VL_REGISTER_COMPONENT(Playground::Shape);
