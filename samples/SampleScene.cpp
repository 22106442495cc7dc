/*
 * Creates a fixed set of objects under one root and hands back references to the ones a caller may
 * want to inspect. Build writes the renderer's environment first, when there is a renderer, then
 * adds camera, sun, sky, ground, solids, laser and particles in turn. The solid shapes and the sky
 * share one helper; the laser and the particles attach their own components. Positions, colours
 * and the random seed are constants, so the known points in the result match the geometry only
 * while both are changed together.
 */
#include "samples/SampleScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine
{
namespace
{
// The object becomes a child of `parent` and the position is local to it. The mesh and material
// pointers are taken by value and moved on, so a caller that passes a named material keeps its own
// share.
MeshRenderer& AddMesh(World& world, GameObject& parent, const char* name, MeshPtr mesh, MaterialPtr material,
                      const glm::vec3& position)
{
    GameObject& object = world.CreateObject(name, &parent.GetTransform());
    object.GetTransform().SetLocalPosition(position);
    object.AddComponent<MeshFilter>(std::move(mesh));
    return *object.AddComponent<MeshRenderer>(std::move(material));
}
} // namespace

SampleScene SampleScene::Build(World& world, RenderSystem* renderSystem)
{
    SampleScene scene;
    GameObject& root = world.CreateObject("Sample Scene");
    scene.root = root.GetRef();

    // The environment belongs to the render system, not to the scene's objects. Without a renderer
    // it is skipped and the rest is still built.
    if (renderSystem != nullptr)
    {
        RenderEnvironment& env = renderSystem->Environment();
        env.fog = true;
        env.fogColor = Color(0.75f, 0.85f, 0.95f);
        env.fogStart = 25.0f;
        env.fogEnd = 90.0f;
        env.ambientSky = Color(0.5f, 0.55f, 0.65f);
        env.ambientGround = Color(0.3f, 0.28f, 0.25f);
    }

    GameObject& cameraObject = world.CreateObject("Main Camera", &root.GetTransform());
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, 5.0f, -7.0f});
    // Pitched 22 degrees down from a height of 5, the centre of the view meets the ground 5 / tan
    // 22° = 12.4 m ahead, near z = 5.4, among the boxes.
    cameraObject.GetTransform().SetLocalEulerAngles({22.0f, 0.0f, 0.0f});
    Camera* camera = cameraObject.AddComponent<Camera>();
    camera->backgroundColor = Color::Black(); // never seen: the sky covers everything
    // Has to reach past the sky sphere built with 250 below; the camera stands about 8.6 m from
    // its centre.
    camera->farClipPlane = 300.0f;
    scene.camera = camera;

    GameObject& lightObject = world.CreateObject("Sun", &root.GetTransform());
    // Mostly from the left and above: shadows fall to +x.
    lightObject.GetTransform().SetForward({1.0f, -1.1f, 0.25f});
    lightObject.AddComponent<Light>();

    auto sky = std::make_shared<Material>("Sky", BuiltinShader::Sky);
    sky->SetColor(cSkyColor);
    sky->SetColor("_HorizonColor", cSkyColor);
    // The camera is inside the sphere and sees its inner side, which back-face culling could
    // remove.
    sky->SetCullMode(ECullMode::Off);
    MeshRenderer& skyDome = AddMesh(world, root, "Sky", Primitives::Sphere(250.0f, 24, 12), sky, {0, 0, 0});
    // The dome encloses the scene, so as a caster it would stand between the sun and everything
    // else.
    skyDome.castShadows = false;
    skyDome.receiveShadows = false;

    auto groundMaterial = std::make_shared<Material>("Ground");
    groundMaterial->SetColor(Color(0.55f, 0.6f, 0.5f));
    scene.ground =
        &AddMesh(world, root, "Ground", Primitives::Plane({30.0f, 60.0f}, 4), groundMaterial, {0, 0, 15});

    scene.objectMaterial = std::make_shared<Material>("Object");
    scene.objectMaterial->SetColor(cObjectColor);
    scene.boxA = &AddMesh(world, root, "Box A", Primitives::Box(), scene.objectMaterial, {-1.5f, 0.5f, 5.0f});
    // The centre is at half the 1.2 height, so the box rests on the ground.
    scene.boxB = &AddMesh(world, root, "Box B", Primitives::RoundedBox({1.2f, 1.2f, 1.2f}, 0.15f),
                          scene.objectMaterial, {1.8f, 0.6f, 7.0f});
    // Light travels along (1, -1.1, 0.25): box A's top edge throws its
    // shadow about 0.9 m to +x.
    scene.shadowedGroundPoint = {-0.7f, 0.0f, 5.1f};
    // Box A's left face is at x = -2, so this point lies 0.6 m to its sunward side while the
    // shadow falls the other way.
    scene.litGroundPoint = {-2.6f, 0.0f, 5.1f};

    auto capsuleMaterial = std::make_shared<Material>("Capsule");
    capsuleMaterial->SetColor(Color(0.3f, 0.45f, 0.9f));
    capsuleMaterial->SetColor("_RimColor", Color(1, 1, 1, 0.4f));
    scene.capsule =
        &AddMesh(world, root, "Capsule", Primitives::Capsule(), capsuleMaterial, {0.3f, 1.0f, 10.0f});

    GameObject& laserObject = world.CreateObject("Laser", &root.GetTransform());
    laserObject.GetTransform().SetLocalPosition({-2.5f, 0.6f, 2.0f});
    LineRenderer* laser = laserObject.AddComponent<LineRenderer>();
    // In local space; it passes in front of everything, crossing nothing.
    laser->SetPositions({{0.0f, 0.0f, 0.0f}, {5.0f, 0.2f, 1.5f}});
    laser->startWidth = laser->endWidth = 0.12f;
    laser->SetColors(cLaserColor, cLaserColor);
    scene.laser = laser;

    ParticleSettings burst;
    burst.duration = 0.1f;
    burst.looping = false;
    burst.startLifetime = cParticleLifetime;
    burst.startSpeed = {1.0f, 2.5f};
    burst.startSize = {0.25f, 0.4f};
    burst.startColor = cParticleColor;
    burst.gravityModifier = 0.3f;
    // No steady emission: the entry in `bursts` is the only source of particles.
    burst.rateOverTime = 0.0f;
    burst.bursts = {{0.0f, 60, 1, 0.01f}};
    burst.shape = EParticleShape::Sphere;
    burst.shapeRadius = 0.2f;
    burst.simulationSpace = EParticleSpace::World;
    // A fixed seed keeps the spread of the particles the same from run to run.
    burst.randomSeed = 7;
    GameObject& burstObject = world.CreateObject("Burst", &root.GetTransform());
    burstObject.GetTransform().SetLocalPosition({1.5f, 2.5f, 4.0f});
    ParticleSystem* particles = burstObject.AddComponent<ParticleSystem>(burst);
    auto particleMaterial = std::make_shared<Material>("Burst", BuiltinShader::Particle);
    particleMaterial->SetBlendMode(EBlendMode::Transparent);
    particleMaterial->SetCullMode(ECullMode::Off);
    particles->material = particleMaterial;
    scene.burst = particles;
    return scene;
}

} // namespace Engine
