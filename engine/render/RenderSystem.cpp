#include "engine/render/RenderSystem.h"

#include "engine/log/Log.h"
#include "engine/render/IOverlayPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine
{

RenderSystem::RenderSystem(IRenderer& renderer) : mRenderer(renderer)
{
    mRenderer.ApplyQuality(mQuality.Applied());
}

void RenderSystem::SetQualityLevel(int index, bool applyExpensiveChanges)
{
    mQuality.SetLevel(index, applyExpensiveChanges);
    mRenderer.ApplyQuality(mQuality.Applied());
}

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
    mScreenshotPath = std::move(path);
    mScreenshotFrame = static_cast<std::int64_t>(mFrames) + std::max(frames, 1);
}

void RenderSystem::Gather(World& world)
{
    mList.Clear();
    mList.environment = mEnvironment;
    Light* light = nullptr;
    for (Light* candidate : world.FindObjectsOfType<Light>())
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

    mBatcher.Begin();
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>())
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
    for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>())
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
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>())
    {
        // Particles alive when their object is switched off vanish with it.
        if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0 || system->IsDrawnElsewhere())
            continue;
        ParticleDraw draw;
        draw.emitter = &system->Emitter();
        draw.localToWorld = system->GetTransform().LocalToWorld();
        draw.material = system->material.get();
        draw.layer = system->Owner().Layer();
        mList.particles.push_back(draw);
    }
    for (SpriteRenderer* sprite : world.FindObjectsOfType<SpriteRenderer>())
    {
        if (!sprite->IsActiveAndEnabled())
            continue;
        const glm::vec3 scale = sprite->GetTransform().LossyScale();
        SpriteDraw draw;
        draw.position = sprite->GetTransform().Position();
        draw.rotation = sprite->GetTransform().Rotation();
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
    Gather(world);
    Gathered.Invoke(mList);
    mRenderer.BeginFrame();
    const glm::ivec2 target = mRenderer.TargetSize();
    for (Camera* camera : Camera::AllCameras(world))
    {
        camera->SetTargetSize(target);
        mRenderer.Render(mList, camera->View());
    }
    for (IOverlayPass* overlay : mOverlays)
        overlay->Draw(world, mRenderer);
    FrameDrawn.Invoke();
    ++mFrames;
    if (mScreenshotFrame >= 0 && static_cast<std::int64_t>(mFrames) >= mScreenshotFrame)
    {
        mRenderer.RequestScreenshot(mScreenshotPath);
        mScreenshotFrame = -1;
    }
    mRenderer.EndFrame();
}

} // namespace Engine
