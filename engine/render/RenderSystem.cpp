/*
 * Builds one draw list per frame from the world's running components and has the renderer draw it
 * once for each camera. Gather fills the list in a fixed order: environment and light, static and
 * moving meshes, skinned meshes with their bones, lines, particles, then sprites. Render then
 * draws the cameras and the overlays and closes the frame. Draws hold raw pointers to meshes,
 * materials and emitters owned elsewhere, so the list is good only while those objects live.
 */
#include "engine/render/RenderSystem.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/IOverlayPass.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Engine
{

// Hands over the starting level at once, so the renderer has settings before the first frame.
RenderSystem::RenderSystem(IRenderer& renderer) : mRenderer(renderer)
{
    mRenderer.ApplyQuality(mQuality.Applied());
}

// Passes Applied() and not Current(), so that held-back changes such as the shadow resolution and
// MSAA do not reach the renderer early.
void RenderSystem::SetQualityLevel(int index, bool applyExpensiveChanges)
{
    mQuality.SetLevel(index, applyExpensiveChanges);
    mRenderer.ApplyQuality(mQuality.Applied());
}

// Passes draw in the order they were added; null and repeated ones are ignored. The pointer is not
// owned, so a pass must be removed before it is destroyed.
void RenderSystem::AddOverlayPass(IOverlayPass* pass)
{
    if (pass && std::find(mOverlays.begin(), mOverlays.end(), pass) == mOverlays.end())
        mOverlays.push_back(pass);
}

void RenderSystem::RemoveOverlayPass(IOverlayPass* pass)
{
    std::erase(mOverlays, pass);
}

void RenderSystem::ScreenshotAfterFrames(std::string path, int frames)
{
    // A later request replaces a pending one. Zero or negative counts become 1: after 100 frames,
    // a count of 3 gives 103, the third frame from now.
    mScreenshotPath = std::move(path);
    mScreenshotFrame = static_cast<std::int64_t>(mFrames) + std::max(frames, 1);
}

namespace
{
// The share of the view's height a box covers, roughly (its bounding
// sphere at its centre's distance): what picks a level of detail.
float ScreenShare(const Bounds& bounds, const Camera* camera)
{
    if (camera == nullptr)
        return 1.0f;
    const float distance = glm::length(bounds.Center() - camera->GetTransform().Position());
    // With a 60 degree field of view at distance 10, half the view is about 5.8 high, so extents
    // of length 1.2 give a share of about 0.21. A missing camera, or one at the box's centre,
    // gives 1.
    const float halfHeight = distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    return halfHeight > 0.0f ? glm::length(bounds.Extents()) / halfHeight : 1.0f;
}
} // namespace

// Relies on the environment already being in mList, because the light decides whether blob shadows
// are used.
void RenderSystem::GatherSkinned(World& world, const Camera* lodCamera)
{
    const QualityLevel& quality = mQuality.Applied();
    const bool blobs =
        quality.characterBlobShadows && mList.environment.light.enabled && mList.environment.light.shadows;
    world.RunningOfType(mSkinnedMeshRenderers);
    for (SkinnedMeshRenderer* skinned : mSkinnedMeshRenderers)
    {
        if (!skinned->IsActiveAndEnabled() || !skinned->SharedMaterial())
            continue;
        const std::optional<Bounds> bounds = skinned->WorldBounds();
        if (!bounds)
            continue;
        const Mesh* mesh = skinned->MeshForShare(ScreenShare(*bounds, lodCamera), quality.finestCharacterLod);
        if (mesh == nullptr || mesh->Vertices().empty())
            continue;
        MeshDraw draw;
        // Taken before the matrices are appended, so it is the index of this mesh's first bone in
        // the shared array. Meshes of 20 and 30 bones start at 0 and 20.
        draw.boneStart = static_cast<std::uint32_t>(mList.boneMatrices.size());
        if (!skinned->AppendBoneMatrices(*mesh, mList.boneMatrices))
        {
            // Logged once for this render system, not every frame; the mesh is skipped each time.
            if (!mWarnedBones)
                Log::WarningFrom("Render", "{} has fewer bones than its mesh '{}' needs; not drawn",
                                 skinned->Owner().Description(), mesh->Name());
            mWarnedBones = true;
            continue;
        }
        draw.boneCount = static_cast<std::uint32_t>(mesh->BoneCount());
        draw.mesh = mesh;
        draw.material = skinned->SharedMaterial().get();
        draw.localToWorld = skinned->GetTransform().LocalToWorld();
        draw.worldBounds = *bounds;
        draw.layer = skinned->Owner().Layer();
        // A blob replaces the real shadow, never adds to it. If the quality level or the light
        // rules blobs out, castShadows is passed on unchanged.
        const bool blob = blobs && skinned->castShadows && skinned->blobShadow;
        draw.castShadows = skinned->castShadows && !blob;
        draw.receiveShadows = skinned->receiveShadows;
        mList.meshes.push_back(draw);
        if (blob)
            mBlobs.Add(*bounds, draw.layer, mList.environment.light.shadowStrength, mList.sprites);
    }
}

void RenderSystem::Gather(World& world, const Camera* lodCamera)
{
    mList.Clear();
    mList.environment = mEnvironment;
    // The first active light in the world's order wins and the others are ignored. Without one the
    // directional light is switched off, whatever mEnvironment says.
    Light* light = nullptr;
    world.RunningOfType(mLights);
    for (Light* candidate : mLights)
    {
        if (candidate->IsActiveAndEnabled())
        {
            light = candidate;
            break;
        }
    }
    DirectionalLight& directional = mList.environment.light;
    directional.enabled = light != nullptr;
    if (light != nullptr)
    {
        directional.direction = light->GetTransform().Forward();
        directional.color = light->color;
        directional.intensity = light->intensity;
        directional.shadows = light->shadows;
        directional.shadowStrength = light->shadowStrength;
    }

    // Static renderers are collected between Begin and End, and End adds their draws to the list
    // after those of the moving meshes.
    mBatcher.Begin();
    world.RunningOfType(mMeshRenderers);
    for (MeshRenderer* renderer : mMeshRenderers)
    {
        if (!renderer->IsActiveAndEnabled())
            continue;
        const Mesh* mesh = renderer->GetMesh();
        if (mesh == nullptr || mesh->Vertices().empty())
            continue;
        const glm::mat4& localToWorld = renderer->GetTransform().LocalToWorld();
        if (renderer->isStatic && mStaticBatching)
        {
            mBatcher.Add(*renderer, *mesh, localToWorld);
            continue;
        }
        // The box of the whole mesh, shared by the draws of all its sub-meshes.
        const Bounds bounds = mesh->LocalBounds().Transformed(localToWorld);
        const std::vector<MaterialPtr>& materials = renderer->SharedMaterials();
        // Extra sub-meshes without a material are not drawn.
        const int count = std::min(mesh->SubMeshCount(), static_cast<int>(materials.size()));
        for (int i = 0; i < count; ++i)
        {
            if (!materials[static_cast<std::size_t>(i)])
                continue;
            MeshDraw draw;
            draw.mesh = mesh;
            draw.subMesh = i;
            draw.material = materials[static_cast<std::size_t>(i)].get();
            draw.localToWorld = localToWorld;
            draw.worldBounds = bounds;
            draw.layer = renderer->Owner().Layer();
            draw.castShadows = renderer->castShadows;
            draw.receiveShadows = renderer->receiveShadows;
            mList.meshes.push_back(draw);
        }
    }
    mBatcher.End(mList.meshes);
    GatherSkinned(world, lodCamera);
    world.RunningOfType(mLineRenderers);
    for (LineRenderer* line : mLineRenderers)
    {
        if (!line->IsActiveAndEnabled())
            continue;
        LineDraw draw;
        draw.points = line->WorldPoints();
        draw.startWidth = line->startWidth;
        draw.endWidth = line->endWidth;
        draw.startColor = line->startColor;
        draw.endColor = line->endColor;
        draw.material = line->material.get();
        draw.layer = line->Owner().Layer();
        mList.lines.push_back(std::move(draw));
    }
    world.RunningOfType(mParticleSystems);
    for (ParticleSystem* system : mParticleSystems)
    {
        // Particles alive when their object is switched off vanish with it.
        if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0 || system->IsDrawnElsewhere())
            continue;
        ParticleDraw draw;
        // Points at the live emitter, so the particles must not be freed before the list has been
        // drawn.
        draw.emitter = &system->Emitter();
        draw.localToWorld = system->GetTransform().LocalToWorld();
        draw.material = system->material.get();
        draw.layer = system->Owner().Layer();
        mList.particles.push_back(draw);
    }
    world.RunningOfType(mSpriteRenderers);
    for (SpriteRenderer* sprite : mSpriteRenderers)
    {
        if (!sprite->IsActiveAndEnabled())
            continue;
        const glm::vec3 scale = sprite->GetTransform().LossyScale();
        SpriteDraw draw;
        draw.position = sprite->GetTransform().Position();
        draw.rotation = sprite->GetTransform().Rotation();
        // Only x and y of the scale count: size (2, 1) under scale (3, 4, 1) becomes (6, 4).
        draw.size = sprite->size * glm::vec2(scale.x, scale.y);
        draw.color = sprite->color;
        draw.faceCamera = sprite->faceCamera;
        draw.material = &sprite->DrawMaterial();
        draw.layer = sprite->Owner().Layer();
        mList.sprites.push_back(draw);
    }
}

void RenderSystem::Render(World& world)
{
    const std::vector<Camera*> cameras = Camera::AllCameras(world);
    // Levels of detail follow the camera drawn first (the main view; others
    // draw over it, mostly small or near).
    Gather(world, cameras.empty() ? nullptr : cameras.front());
    // Listeners get the complete list before any camera draws it.
    Gathered.Invoke(mList);
    mRenderer.BeginFrame();
    const glm::ivec2 target = mRenderer.TargetSize();
    for (Camera* camera : cameras)
    {
        // Set before View() is asked for, so that the view is made for the current target size.
        camera->SetTargetSize(target);
        mRenderer.Render(mList, camera->View());
    }
    for (IOverlayPass* overlay : mOverlays)
        overlay->Draw(world, mRenderer);
    FrameDrawn.Invoke();
    // Counted after FrameDrawn, so a listener that asks for a screenshot after 1 frame gets this
    // very frame. The request must come before EndFrame, and -1 then disarms it.
    ++mFrames;
    if (mScreenshotFrame >= 0 && static_cast<std::int64_t>(mFrames) >= mScreenshotFrame)
    {
        mRenderer.RequestScreenshot(mScreenshotPath);
        mScreenshotFrame = -1;
    }
    mRenderer.EndFrame();
}

} // namespace Engine
