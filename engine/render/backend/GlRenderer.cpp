/*
 * Draws frames with OpenGL in the order BeginFrame, Render for a camera, RenderCanvas for the
 * interface, EndFrame. Render fills a shadow map for its camera, draws the opaque meshes, then the
 * transparent ones mixed with lines, particles and sprites from one shared stream. Programs are
 * built on first use per shader and variant, and PassState remembers the GL state already set.
 * mResolved tells the canvas and read-back steps whether the scene has reached the window's
 * framebuffer. mFrame stamps resource use, and mPass marks per-camera uniforms as out of date.
 */
#include "engine/render/backend/GlRenderer.h"

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/ShadowCache.h"
#include "engine/render/backend/GlCanvasPass.h"
#include "engine/render/backend/GlOverlayBackend.h"
#include "engine/render/backend/GlShaderSources.h"
#include "engine/render/particles/ParticleEmitter.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine
{
namespace
{
// Casters this far beyond the shadowed region (towards the light) still cast.
constexpr float cCasterMargin = 60.0f;
// Opaque triangles handed to a software rasteriser per flush: measured on
// llvmpipe with two threads, 4k and 16k were both slower than 10k.
constexpr std::uint32_t cFlushTriangles = 10000;
// World-space depth bias of the shadow lookup, on top of the slope offset.
constexpr float cShadowBiasWorld = 0.04f;

std::string ShaderName(ShaderId id)
{
    // The table is indexed by the built-in shader ids, so its order and length must follow
    // BuiltinShader. Other ids are looked up in the registry, and an unknown one such as 12 is
    // printed as "#12".
    static const char* const cNames[] = {"Lit", "Unlit", "Sky", "Water", "Particle"};
    if (id.value < BuiltinShader::cCount)
        return cNames[id.value];
    if (auto custom = ShaderRegistry::Get(id))
        return custom->name;
    return fmt::format("#{}", id.value);
}

// The Uniform overloads write to the program in use, so glUseProgram has to come first. A location
// of -1 means that the variant lacks the uniform, and the upload is skipped.
void Uniform(int location, const Color& c)
{
    if (location >= 0)
        glUniform4f(location, c.r, c.g, c.b, c.a);
}

void Uniform(int location, const glm::vec3& v)
{
    if (location >= 0)
        glUniform3f(location, v.x, v.y, v.z);
}

void Uniform(int location, float v)
{
    if (location >= 0)
        glUniform1f(location, v);
}

void Uniform(int location, const glm::mat4& m)
{
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void Uniform(int location, const glm::mat3& m)
{
    if (location >= 0)
        glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

glm::vec3 Rgb(const Color& c)
{
    return {c.r, c.g, c.b};
}

bool LayerVisible(const CameraView& camera, int layer)
{
    // Layers wrap at 32 to keep the shift defined: layer 3 tests bit 3, and layer 35 tests bit 3
    // as well.
    return (camera.cullingMask & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
}
} // namespace

// What one Render call knows about the GL state it has set. The -1 values match no real mode, so
// the first material sets blending, depth writes and culling explicitly. A fresh state is made for
// each pass because shadow and canvas drawing change the same GL state without updating it.
struct GlRenderer::PassState
{
    const GlProgram* program = nullptr;
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
    int blend = -1;
    int cull = -1;
    int depthWrite = -1;
    // Set for stream geometry (lines, particles, sprites), which is drawn without culling and
    // without received shadows. It has to be set before UseMaterial, which reads it.
    bool dynamic = false;
    bool skinned = false; // the bound program takes bone matrices
    const DrawList* list = nullptr;
    const CameraView* camera = nullptr;
    const ShadowSetup* shadow = nullptr;
};

std::unique_ptr<IRenderer> CreateNullRenderer()
{
    return std::make_unique<NullRenderer>();
}

GlRenderer::GlRenderer(Window& window, bool gles)
    : mWindow(window), mGles(gles), mLineMaterial("Default-Line", BuiltinShader::Unlit),
      mParticleMaterial("Default-Particle", BuiltinShader::Particle),
      mSpriteMaterial("Default-Sprite", BuiltinShader::Unlit)
{
    // These stand in for lines, particles and sprites that bring no material of their own.
    for (Material* m : {&mLineMaterial, &mParticleMaterial, &mSpriteMaterial})
    {
        m->SetBlendMode(EBlendMode::Transparent);
        m->SetCullMode(ECullMode::Off);
    }
    mQuality = QualitySettings().Current();
}

// Construction and GL setup are separate steps so that a failure can be reported: null here makes
// CreateRenderer fall back to the null renderer.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window)
{
    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(window, window.IsGles()));
    if (!renderer->Initialise())
        return nullptr;
    return renderer;
}

bool GlRenderer::Initialise()
{
    auto text = [](GLenum name)
    {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    mDescription =
        fmt::format("{} {} ({})", mGles ? "OpenGL ES" : "OpenGL", text(GL_VERSION), text(GL_RENDERER));
    const std::string device = text(GL_RENDERER);
    // Matched by the names of software drivers in the renderer string. The flag only decides
    // whether Render flushes during the opaque pass.
    mSoftwareRasteriser = device.find("llvmpipe") != std::string::npos ||
                          device.find("softpipe") != std::string::npos ||
                          device.find("SWR") != std::string::npos;
    const GlShaderSources::Stages error = GlShaderSources::Error(mGles);
    mErrorProgram = GlProgram::Build("Error", error.vertex, error.fragment);
    const GlShaderSources::Stages depth = GlShaderSources::ShadowDepth(mGles);
    mShadowProgram = GlProgram::Build("ShadowDepth", depth.vertex, depth.fragment);
    // Without it skinned meshes are drawn part by part (see SkinsInOneDraw).
    const GlShaderSources::Stages skinnedDepth = GlShaderSources::ShadowDepth(mGles, true);
    mShadowSkinnedProgram =
        GlProgram::Build("ShadowDepthSkinned", skinnedDepth.vertex, skinnedDepth.fragment);
    if (!mShadowSkinnedProgram.IsValid())
        Log::Forced(Log::ELevel::Warning, fmt::format("[Renderer] {}; skinned meshes are drawn part by part",
                                                      mShadowSkinnedProgram.error));
    // Only these two programs are indispensable: ProgramFor hands out the error program for
    // whatever fails to build, and every caster that is not skinned in one draw uses the plain
    // depth program.
    if (!mErrorProgram.IsValid() || !mShadowProgram.IsValid())
    {
        Log::Forced(
            Log::ELevel::Error,
            fmt::format("[Renderer] {} cannot run the renderer's basic shaders ({}{}); drawing is off",
                        mDescription, mErrorProgram.error, mShadowProgram.error));
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes are wound clockwise seen from the front (left-handed world).
    glFrontFace(GL_CW);
    mTargets.CreateDummyShadow();
    mOverlay.SetAvailable(true);
    // The hook captures this, so the destructor has to clear it. The backend pointer is read at
    // each event because it is null until the overlay first shows and is replaced when the window
    // surface changes.
    mWindow.SetRawEventHook([this](const void* event)
                            { GlOverlayBackend::HandleEvent(mOverlay, mOverlayBackend.get(), event); });
    Log::InfoFrom("Renderer", "{}", mDescription);
    return true;
}

GlRenderer::~GlRenderer()
{
    // The deletions below need this window's context current. The event hook goes before the
    // overlay backend it would otherwise still reach, and queued screenshots are finished before
    // the rest is torn down.
    mWindow.MakeCurrent();
    mWindow.SetRawEventHook(nullptr);
    if (mFrameFence != nullptr)
        glDeleteSync(static_cast<GLsync>(mFrameFence));
    if (mScreenshots)
        mScreenshots->WaitIdle();
    mOverlayBackend.reset();
    mCanvasPass.reset();
    mResources.DestroyAll();
    mTargets.DestroyAll();
    for (auto& entry : mPrograms)
        entry.second.Destroy();
    mErrorProgram.Destroy();
    mShadowProgram.Destroy();
    mShadowSkinnedProgram.Destroy();
}

glm::ivec2 GlRenderer::TargetSize() const
{
    return mWindow.DrawableSize();
}

void GlRenderer::ApplyQuality(const QualityLevel& level)
{
    // Only stored here. BeginFrame applies the sample count, and the next RenderShadows picks up
    // the shadow settings.
    mQuality = level;
}

GlProgram& GlRenderer::ProgramFor(ShaderId shader, unsigned variant)
{
    // The variant bits fill the low 8 bits and must stay below 256, or they would run into the
    // shader id. Shader 3 with variant 5 gives 3 * 256 + 5 = 773.
    const std::uint32_t key = (static_cast<std::uint32_t>(shader.value) << 8) | variant;
    auto found = mPrograms.find(key);
    if (found == mPrograms.end())
    {
        // The entry stays in the map even when the build fails, so a broken shader is compiled and
        // logged once and later calls go straight to the error program.
        GlProgram& program = mPrograms[key];
        const std::string name = ShaderName(shader);
        if (auto sources = GlShaderSources::ForShader(shader, mGles, variant))
            program = GlProgram::Build(name, sources->vertex, sources->fragment);
        else
            program.error = fmt::format("Shader {} is not registered", name);
        if (!program.IsValid())
            Log::Forced(Log::ELevel::Error,
                        fmt::format("[Renderer] {}; its materials draw in magenta", program.error));
        found = mPrograms.find(key);
    }
    return found->second.IsValid() ? found->second : mErrorProgram;
}

void GlRenderer::BeginFrame()
{
    mWindow.MakeCurrent();
    ++mFrame;
    mStats = {};
    mResolved = false;
    // Checked every frame because both the window size and the quality level can change between
    // frames. The context must be current for it, hence MakeCurrent first.
    mTargets.EnsureMsaa(mQuality.msaaSamples, TargetSize());
}

// Fits an orthographic light box around the visible receivers and draws the casters into a depth
// map. Static casters can be kept in a map of their own, so that a frame redraws only the moving
// ones. Each early return hands back a setup that is not active, and UseMaterial then picks
// variants without shadows. On success the setup carries the matrices and texel sizes that the
// material uniforms need.
GlRenderer::ShadowSetup GlRenderer::RenderShadows(const DrawList& list, const CameraView& camera)
{
    const DirectionalLight& light = list.environment.light;
    if (!light.enabled || !light.shadows || mQuality.shadowResolution <= 0 || light.shadowStrength <= 0.0f)
        return {};
    // Compared before EnsureShadowMap, which brings the map to the wanted size; afterwards the
    // difference would be gone, and a cached static map of the old size would still count as
    // current.
    if (mTargets.ShadowMapSize() != mQuality.shadowResolution)
        mShadowCache.Invalidate();
    if (!mTargets.EnsureShadowMap(mQuality.shadowResolution))
        return {};
    const int size = mTargets.ShadowMapSize();

    // Shadows matter only where something receives them: the view up to the
    // shadow distance, cut to the heights the visible receivers span (the
    // level's floor and what stands on it, not the sky above). In a light
    // space without translation, so a box holds still while the camera only
    // moves, and snapped to texels, so static shadows neither shimmer nor
    // crawl as the camera follows the player.
    const float distance = std::min(camera.farClip, mQuality.shadowDistance);
    const Frustum view(camera.ViewProjection());
    float bottom = std::numeric_limits<float>::max();
    float top = -std::numeric_limits<float>::max();
    for (const MeshDraw& draw : list.meshes)
    {
        if (draw.receiveShadows && draw.mesh != nullptr && draw.material != nullptr &&
            draw.material->RenderQueue() < RenderOrder::cSky && LayerVisible(camera, draw.layer) &&
            view.Intersects(draw.worldBounds))
        {
            bottom = std::min(bottom, draw.worldBounds.Min().y);
            top = std::max(top, draw.worldBounds.Max().y);
        }
    }
    // The range starts inverted, so it is still inverted when no visible mesh receives shadows.
    if (bottom > top)
        return {};
    const glm::vec3 direction = glm::normalize(light.direction);
    // A view cannot be built when up is parallel to the direction. Beyond 0.99, within about 8
    // degrees of vertical, the z axis takes over as up.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Left-handed like the cameras, so windings (and face culling) agree.
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), direction, up);
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(-std::numeric_limits<float>::max());
    bool any = false;
    auto take = [&](const glm::vec3& world)
    {
        const glm::vec3 p(lightView * glm::vec4(world, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
        any = true;
    };
    glm::vec3 corners[8];
    // Bit 0 of the index is viewport x, bit 1 is y and bit 2 picks the far end: corner 5 is x = 1,
    // y = 0 at the shadow distance.
    for (int i = 0; i < 8; ++i)
        corners[i] = camera.ViewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                                                  (i & 4) != 0 ? distance : camera.nearClip});
    // The slice of the view between the two heights: the corners inside it
    // and where the view's edges cross them.
    for (const glm::vec3& corner : corners)
        if (corner.y >= bottom && corner.y <= top)
            take(corner);
    // Each pair differs in exactly one bit of the corner index: four near edges, four far edges
    // and the four that join them.
    static constexpr int cEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : cEdges)
    {
        const glm::vec3& a = corners[edge[0]];
        const glm::vec3& b = corners[edge[1]];
        for (float height : {bottom, top})
        {
            // A negative product means that the ends lie on opposite sides of the height, which
            // also rules out a zero divisor. For a.y = 10, b.y = -2 and height 1 the product is 9
            // * -3, and t = -9 / -12 = 0.75 lands at 10 - 0.75 * 12 = 1. An end exactly on the
            // height was already taken as a corner.
            if ((a.y - height) * (b.y - height) < 0.0f)
                take(glm::mix(a, b, (height - a.y) / (b.y - a.y)));
        }
    }
    if (!any)
        return {};
    // Light-space z grows along the light's direction, so lowering the near side reaches back
    // towards the light and takes in casters outside the view that still throw shadows into it.
    low.z -= cCasterMargin;

    // The keys hold what the static depth map depends on for each caster: the geometry and its
    // version, the sub-mesh, the cull mode and the placement. Anything new that changes a caster's
    // depth must be added here, or a stale map could be reused.
    mStaticCasterKeys.clear();
    for (const MeshDraw& draw : list.meshes)
    {
        if (draw.isStatic && draw.castShadows && draw.mesh != nullptr && draw.material != nullptr &&
            draw.material->RenderQueue() < RenderOrder::cSky && LayerVisible(camera, draw.layer))
            mStaticCasterKeys.push_back({draw.mesh->Id(), draw.mesh->Version(), draw.subMesh,
                                         static_cast<int>(draw.material->CullMode()), draw.localToWorld});
    }
    ShadowCache::Plan plan = mShadowCache.Update(low, high, mStaticCasterKeys, size);
    // Without a second depth map the plan falls back to the plain box, and the code below treats
    // the frame as uncached, with all casters drawn together.
    if (plan.cached && !mTargets.EnsureStaticShadowMap())
    {
        mShadowCache.Refuse();
        plan = {false, false, low, high};
    }
    if (!plan.cached)
    {
        // Whole units with a margin of one (more than a texel); a size that
        // still fits is kept so float noise cannot make it flicker between
        // two values.
        const glm::vec2 needed = glm::vec2(high - low) + 1.0f;
        for (int axis = 0; axis < 2; ++axis)
        {
            // mShadowExtent survives between frames to give this hysteresis: a need of 21.3 is
            // rounded up to 22, and 22 is then kept while the need stays between 20 and 22.
            if (mShadowExtent[axis] < needed[axis] || mShadowExtent[axis] > needed[axis] + 2.0f)
                mShadowExtent[axis] = std::ceil(needed[axis]);
        }
        const glm::vec2 texel = mShadowExtent / static_cast<float>(size);
        // The corner is moved down to a whole texel. With an extent of 32 on a 1024 map a texel is
        // 0.03125, so 5.05 becomes 161 * 0.03125 = 5.03125. The shift is less than a texel, and
        // the margin of one unit above makes up for it at the far side.
        const glm::vec2 start = glm::floor(glm::vec2(low) / texel) * texel;
        plan.low = glm::vec3(start, low.z);
        plan.high = glm::vec3(start + mShadowExtent, high.z);
    }
    const glm::vec3 extent = plan.high - plan.low;
    const float depthRange = extent.z;
    const glm::mat4 projection =
        glm::orthoLH_NO(plan.low.x, plan.high.x, plan.low.y, plan.high.y, plan.low.z, plan.high.z);
    ShadowSetup setup;
    setup.viewProjection = projection * lightView;

    const Frustum box(setup.viewProjection);
    mCasters.clear();
    mStaticCasters.clear();
    // Without a cached plan, static casters join the moving ones in mCasters and are drawn every
    // time. The sub-mesh range is checked here because DrawCaster indexes with it directly.
    for (const MeshDraw& draw : list.meshes)
    {
        if (draw.castShadows && draw.mesh != nullptr && draw.material != nullptr &&
            draw.material->RenderQueue() < RenderOrder::cSky && LayerVisible(camera, draw.layer) &&
            draw.subMesh >= 0 && draw.subMesh < draw.mesh->SubMeshCount() && box.Intersects(draw.worldBounds))
            (plan.cached && draw.isStatic ? mStaticCasters : mCasters).push_back(&draw);
    }
    // Counts the casters drawn in this pass, so static ones are left out while their map is
    // reused.
    mStats.shadowCasters =
        static_cast<int>(mCasters.size() + (plan.renderStatic ? mStaticCasters.size() : 0));

    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    glDepthMask(GL_TRUE);
    auto drawAll = [&](const std::vector<const MeshDraw*>& casters)
    {
        // Casters cull as their materials do: a closed mesh writes only the
        // faces towards the light (the nearest anyway), half the triangles.
        const GlProgram* bound = nullptr;
        // Both trackers start unknown on each call, so the first caster sets the program and the
        // cull state whatever was bound before.
        int cull = -1;
        for (const MeshDraw* draw : casters)
        {
            const int mode = static_cast<int>(draw->material->CullMode());
            if (mode != cull)
            {
                cull = mode;
                if (draw->material->CullMode() == ECullMode::Off)
                {
                    glDisable(GL_CULL_FACE);
                }
                else
                {
                    glEnable(GL_CULL_FACE);
                    glCullFace(draw->material->CullMode() == ECullMode::Back ? GL_BACK : GL_FRONT);
                }
            }
            DrawCaster(*draw, list, setup.viewProjection, bound);
        }
    };
    if (plan.cached)
    {
        if (plan.renderStatic)
        {
            mTargets.BindStaticShadowTarget();
            glClear(GL_DEPTH_BUFFER_BIT);
            drawAll(mStaticCasters);
            // The frame's map was copied from the previous static map, so a partial copy would mix
            // the two.
            mFrameShadowSynced = false;
        }
        // A frame with no moving casters reads the static map as it is.
        mTargets.SampleStaticShadow(mCasters.empty());
        if (!mCasters.empty())
        {
            // The frame's map differs from the static one only where moving
            // casters were drawn into it since it was last copied whole:
            // copy back just that, then draw this frame's over it.
            glDisable(GL_POLYGON_OFFSET_FILL);
            if (!mFrameShadowSynced)
                mFrameShadowDirty = glm::ivec4(0, 0, size, size);
            mTargets.CopyStaticToFrameShadow(mFrameShadowDirty);
            mFrameShadowSynced = true;
            glEnable(GL_POLYGON_OFFSET_FILL);
            drawAll(mCasters);
            // Remembers what this frame drew over the static copy. If a caster moves from area A
            // to area B, the next frame restores A from the static map and then draws at B. Frames
            // without moving casters skip the copy and leave the area pending.
            mFrameShadowDirty = TexelArea(mCasters, setup.viewProjection, size);
        }
    }
    else
    {
        // This path overwrites the frame's map, so the next cached frame has to copy the static
        // map whole.
        mFrameShadowSynced = false;
        mTargets.SampleStaticShadow(false);
        mTargets.BindShadowTarget();
        glClear(GL_DEPTH_BUFFER_BIT);
        drawAll(mCasters);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Maps clip coordinates from -1..1 to the 0..1 used for texture lookups and stored depth. The
    // bias is divided by the box depth to become a depth fraction: 0.04 over a range of 80 is
    // 0.0005, so it stays the same in world units when the box changes.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.5f - cShadowBiasWorld / depthRange)) *
        glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    setup.textureMatrix = bias * setup.viewProjection;
    setup.texel = 1.0f / static_cast<float>(size);
    // The larger axis is used, so the normal offset of 1.5 texels is wide enough in both
    // directions.
    setup.texelWorld = std::max(extent.x, extent.y) / static_cast<float>(size);
    setup.active = true;
    return setup;
}

// Returns x, y, width and height in texels, clamped to the map. The caller passes at least one
// caster; an empty list would leave the range inverted at its extreme start values.
glm::ivec4 GlRenderer::TexelArea(const std::vector<const MeshDraw*>& casters, const glm::mat4& viewProjection,
                                 int size)
{
    // The light's projection is orthographic: what a caster writes lies
    // within its box's shadow on the map (a texel of slack for rounding).
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(-std::numeric_limits<float>::max());
    for (const MeshDraw* draw : casters)
    {
        const glm::vec3 lo = draw->worldBounds.Min();
        const glm::vec3 hi = draw->worldBounds.Max();
        for (int i = 0; i < 8; ++i)
        {
            const glm::vec4 p = viewProjection * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                                           (i & 4) ? hi.z : lo.z, 1.0f);
            low = glm::min(low, glm::vec2(p));
            high = glm::max(high, glm::vec2(p));
        }
    }
    const float texels = static_cast<float>(size);
    // On a 1024 map, a box from 0.1 to 0.2 in clip x covers texels 563.2 to 614.4. Rounding
    // outwards with one texel of slack gives 562 to 616, a width of 54.
    const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((low * 0.5f + 0.5f) * texels)) - 1, 0, size);
    const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil((high * 0.5f + 0.5f) * texels)) + 1, 0, size);
    return {from, glm::max(to - from, glm::ivec2(0))};
}

// Tells whether all bones of a mesh fit one uniform upload. The shadow, opaque and transparent
// passes all ask it, so a mesh takes the same path in each unless its material's skinned variant
// fails to build. The warning is given once per renderer, not once per mesh; a missing skinned
// program was already reported by Initialise.
bool GlRenderer::SkinsInOneDraw(const MeshDraw& draw)
{
    if (draw.boneCount <= static_cast<std::uint32_t>(GlShaderSources::cMaxSkinBones) &&
        mShadowSkinnedProgram.IsValid())
        return true;
    if (!mWarnedSkinning && mShadowSkinnedProgram.IsValid())
        Log::WarningFrom("Render",
                         "'{}' has {} bones, more than one draw takes ({}); its parts are drawn one by one",
                         draw.mesh->Name(), draw.boneCount, GlShaderSources::cMaxSkinBones);
    mWarnedSkinning = true;
    return false;
}

void GlRenderer::DrawCaster(const MeshDraw& draw, const DrawList& list, const glm::mat4& viewProjection,
                            const GlProgram*& bound)
{
    const bool skinned = draw.boneCount > 0 && SkinsInOneDraw(draw);
    const GlProgram& program = skinned ? mShadowSkinnedProgram : mShadowProgram;
    // bound is carried from caster to caster, so the light matrix is uploaded only on a program
    // switch. That holds because one drawAll run uses a single matrix throughout.
    if (&program != bound)
    {
        glUseProgram(program.id);
        Uniform(program.uniforms.viewProjection, viewProjection);
        bound = &program;
    }
    mResources.BindMesh(*draw.mesh, mFrame);
    if (draw.boneCount > 0 && !skinned)
    {
        // The slower path: a draw per bone, each with its bone's matrix.
        for (const BonePart& part : draw.mesh->BoneParts())
        {
            // Draws share one bone matrix array, each owning boneCount entries from boneStart. A
            // part whose bone lies past that range would read the matrix of another draw.
            if (static_cast<std::uint32_t>(part.bone) >= draw.boneCount)
                continue;
            Uniform(program.uniforms.model,
                    draw.localToWorld * list.boneMatrices[draw.boneStart + part.bone]);
            // The offset is in bytes and indices are 32 bits wide, hence the factor of 4.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(part.indexStart) * 4));
            ++mStats.drawCalls;
        }
        return;
    }
    Uniform(program.uniforms.model, draw.localToWorld);
    if (skinned && program.uniforms.bones >= 0)
        glUniformMatrix4fv(program.uniforms.bones, static_cast<GLsizei>(draw.boneCount), GL_FALSE,
                           glm::value_ptr(list.boneMatrices[draw.boneStart]));
    const SubMesh& sub = draw.mesh->SubMeshes()[static_cast<std::size_t>(draw.subMesh)];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) * 4));
    ++mStats.drawCalls;
}

// Chooses the program variant, then sets blending, depth writes and culling, and last uploads the
// material's own values, at each step only where something changed. Callers run it before the draw
// itself, since DrawMesh takes the uniform locations from state.program and the skinning path from
// state.skinned.
void GlRenderer::UseMaterial(PassState& state, const Material& material, bool receiveShadows, bool skinned)
{
    const DrawList& list = *state.list;
    const CameraView& camera = *state.camera;
    const ShadowSetup& shadow = *state.shadow;
    static const PropertyId cRimColor = Material::PropertyToId("_RimColor");
    unsigned variant = 0;
    // Particles always sample: without a texture of their own the soft
    // round spot stands in, or they would draw as squares.
    if (material.MainTexture() || material.Shader() == BuiltinShader::Particle)
        variant |= GlShaderSources::cVariantMainTex;
    if (shadow.active && receiveShadows && !state.dynamic)
        variant |= GlShaderSources::cVariantShadows |
                   (mQuality.softShadows ? GlShaderSources::cVariantSoftShadows : 0u);
    if (material.GetColor(cRimColor).a > 0.0f)
        variant |= GlShaderSources::cVariantRim;
    if (list.environment.fog)
        variant |= GlShaderSources::cVariantFog;
    if (skinned)
        variant |= GlShaderSources::cVariantSkinned;
    GlProgram* chosen = &ProgramFor(material.Shader(), variant);
    // A skinned variant the driver cannot build: the parts one by one with
    // the plain one rather than a magenta body.
    if (skinned && chosen == &mErrorProgram)
    {
        GlProgram& plain = ProgramFor(material.Shader(), variant & ~GlShaderSources::cVariantSkinned);
        if (&plain != &mErrorProgram)
        {
            chosen = &plain;
            skinned = false;
        }
    }
    // Records the variant really bound, not the one asked for. After the fallback above DrawMesh
    // sees false and draws bone by bone, which is what the plain program expects.
    state.skinned = skinned;
    GlProgram& program = *chosen;
    if (&program != state.program)
    {
        glUseProgram(program.id);
        state.program = &program;
        // Uniform values belong to a program, so the same material has to be uploaded again after
        // a switch.
        state.material = nullptr;
        // A program keeps its uniforms while others are in use. Returning to it within a pass
        // therefore needs no new camera, light or fog values, and only a new mPass makes them
        // stale.
        if (program.framePass != mPass)
        {
            program.framePass = mPass;
            const GlUniforms& u = program.uniforms;
            const RenderEnvironment& env = list.environment;
            Uniform(u.viewProjection, camera.ViewProjection());
            Uniform(u.cameraPosition, camera.position);
            Uniform(u.toLight, -glm::normalize(env.light.direction));
            const Color& lc = env.light.color;
            // A disabled light still uploads a colour, namely black; otherwise the program would
            // keep the colour of an earlier pass.
            Uniform(u.lightColor,
                    env.light.enabled ? glm::vec3(lc.r, lc.g, lc.b) * env.light.intensity : glm::vec3(0.0f));
            Uniform(u.ambientSky, Rgb(env.ambientSky));
            Uniform(u.ambientGround, Rgb(env.ambientGround));
            Uniform(u.fogColor, Rgb(env.fogColor));
            Uniform(u.fog, glm::vec3(env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f));
            Uniform(u.shadowMatrix, shadow.textureMatrix);
            Uniform(u.shadowNormalOffset, shadow.texelWorld * 1.5f);
            Uniform(u.shadowStrength, env.light.shadowStrength);
            if (u.shadowTexel >= 0)
                glUniform2f(u.shadowTexel, shadow.texel, shadow.texel);
        }
    }

    const int blend = static_cast<int>(material.BlendMode());
    if (blend != state.blend)
    {
        state.blend = blend;
        if (material.BlendMode() == EBlendMode::Opaque)
        {
            glDisable(GL_BLEND);
        }
        else
        {
            glEnable(GL_BLEND);
            // Additive blending uses ZERO and ONE for alpha, so glowing surfaces brighten the
            // colour and leave the target's alpha as it was.
            if (material.BlendMode() == EBlendMode::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    // The sky writes no depth either: it is drawn behind everything.
    const int depthWrite =
        material.BlendMode() == EBlendMode::Opaque && material.Shader() != BuiltinShader::Sky;
    // Blended materials do not write depth, so a nearer transparent surface does not cut out
    // others drawn later.
    if (depthWrite != state.depthWrite)
    {
        state.depthWrite = depthWrite;
        glDepthMask(depthWrite != 0 ? GL_TRUE : GL_FALSE);
    }
    const int cull = state.dynamic ? static_cast<int>(ECullMode::Off) : static_cast<int>(material.CullMode());
    if (cull != state.cull)
    {
        state.cull = cull;
        if (cull == static_cast<int>(ECullMode::Off))
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == static_cast<int>(ECullMode::Back) ? GL_BACK : GL_FRONT);
        }
    }

    // The version is compared as well because a material can be edited in place and keep its
    // address. Skipping also leaves out the texture bind below, which is still in effect from the
    // last upload.
    if (state.material == &material && state.materialVersion == material.Version())
        return;
    state.material = &material;
    state.materialVersion = material.Version();
    const GlUniforms& u = program.uniforms;
    static const PropertyId cRimPower = Material::PropertyToId("_RimPower");
    static const PropertyId cHorizon = Material::PropertyToId("_HorizonColor");
    static const PropertyId cGradient = Material::PropertyToId("_GradientHeight");
    Uniform(u.color, material.GetColor());
    Uniform(u.emission, material.GetColor(Material::EmissionColorId()));
    Uniform(u.rimColor, material.GetColor(cRimColor));
    Uniform(u.rimPower, material.GetFloat(cRimPower));
    Uniform(u.rimMin, material.GetFloat(Material::RimMinId()));
    Uniform(u.rimMax, material.GetFloat(Material::RimMaxId()));
    if (u.horizonColor >= 0)
    {
        // Without a horizon colour the sky fades from a lighter top colour.
        const Color top = material.GetColor();
        // For a top channel of 0.2 the fallback gives 0.2 + 0.45 * (1 - 0.2) = 0.56.
        Uniform(u.horizonColor, material.HasProperty(cHorizon) ? material.GetColor(cHorizon)
                                                               : Color::Lerp(top, Color::White(), 0.45f));
    }
    Uniform(u.gradientHeight, material.GetFloat(cGradient));
    const TexturePtr texture = material.MainTexture();
    // Some texture is bound in every case, so a sampler cannot pick up the one left by the
    // previous material.
    const Texture& bound = texture
                               ? *texture
                               : (material.Shader() == BuiltinShader::Particle ? *Texture::ParticleDefault()
                                                                               : *Texture::White());
    mResources.BindTexture(bound, mFrame);
}

// Expects UseMaterial to have run for this draw. Either the whole sub-mesh goes out in one call,
// with the bone matrices in a uniform array when skinned, or each bone part becomes a call of its
// own with the bone's matrix folded into the model matrix.
void GlRenderer::DrawMesh(PassState& state, const MeshDraw& draw)
{
    const GlUniforms& u = state.program->uniforms;
    mResources.BindMesh(*draw.mesh, mFrame);
    if (draw.boneCount > 0 && !state.skinned)
    {
        // The slower path: a draw per bone, each with its bone's matrix.
        for (const BonePart& part : draw.mesh->BoneParts())
        {
            if (static_cast<std::uint32_t>(part.bone) >= draw.boneCount)
                continue;
            const glm::mat4 model = draw.localToWorld * state.list->boneMatrices[draw.boneStart + part.bone];
            Uniform(u.model, model);
            Uniform(u.normalMatrix, glm::mat3(glm::transpose(glm::inverse(model))));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(part.indexStart) * 4));
            ++mStats.drawCalls;
            mStats.triangles += static_cast<int>(part.indexCount / 3);
        }
        return;
    }
    Uniform(u.model, draw.localToWorld);
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // scales a normal's x by 0.5.
    Uniform(u.normalMatrix, glm::mat3(glm::transpose(glm::inverse(draw.localToWorld))));
    if (state.skinned && u.bones >= 0)
        glUniformMatrix4fv(u.bones, static_cast<GLsizei>(draw.boneCount), GL_FALSE,
                           glm::value_ptr(state.list->boneMatrices[draw.boneStart]));
    const SubMesh& sub = draw.mesh->SubMeshes()[static_cast<std::size_t>(draw.subMesh)];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) * 4));
    ++mStats.drawCalls;
    mStats.triangles += static_cast<int>(sub.indexCount / 3);
}

void GlRenderer::Render(const DrawList& list, const CameraView& cameraIn)
{
    // Advancing the pass makes every program upload its camera values again. mResolved is reset
    // because the scene drawn now has to be resolved before it can show in the window.
    ++mPass;
    mResolved = false;
    CameraView camera = cameraIn;
    camera.targetSize = TargetSize();
    // Shadows come first because they bind framebuffers of their own; the scene target is bound
    // after them.
    const ShadowSetup shadow = RenderShadows(list, camera);

    mTargets.BindSceneTarget();
    const glm::ivec4 rect = camera.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the
    // camera's rectangle and spares the rest of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);
    if (camera.clearColorBuffer)
    {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
    {
        // Depth is cleared even when the colour is kept, so this camera draws over the existing
        // image without being hidden by the depth of an earlier pass.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    mTargets.BindShadowTexture();

    const Frustum frustum(camera.ViewProjection());
    // Receivers wholly outside the light's box are lit everywhere: they take
    // the variant without the shadow lookups, the costliest part of a pixel.
    const std::optional<Frustum> shadowRegion =
        shadow.active ? std::optional<Frustum>(Frustum(shadow.viewProjection)) : std::nullopt;
    auto receives = [&](const MeshDraw& draw)
    { return draw.receiveShadows && shadowRegion && shadowRegion->Intersects(draw.worldBounds); };
    const glm::vec3 eye = camera.position;
    mOpaque.clear();
    mTransparent.clear();
    for (const MeshDraw& draw : list.meshes)
    {
        if (draw.mesh == nullptr || draw.material == nullptr || draw.subMesh < 0 ||
            draw.subMesh >= draw.mesh->SubMeshCount())
            continue;
        // Meshes rejected by layer and by frustum are both counted as culled, while incomplete
        // draws above are not.
        if (!LayerVisible(camera, draw.layer) || !frustum.Intersects(draw.worldBounds))
        {
            ++mStats.culledObjects;
            continue;
        }
        if (draw.material->RenderQueue() < RenderOrder::cTransparent)
            mOpaque.push_back(&draw);
        else
            mTransparent.push_back(
                {glm::length(draw.worldBounds.Center() - eye), &draw, draw.material, 0, 0});
    }
    // Queue order, then by program (fewer switches), then front to back so
    // the depth test rejects hidden pixels before they are shaded.
    std::vector<float> depth(list.meshes.size());
    // Distances are worked out once, outside the comparator. Subtracting the start of list.meshes
    // turns a draw pointer into its index, which needs the list to stay unchanged during the pass.
    for (const MeshDraw* draw : mOpaque)
        depth[static_cast<std::size_t>(draw - list.meshes.data())] =
            glm::length(draw->worldBounds.Center() - eye);
    std::sort(mOpaque.begin(), mOpaque.end(),
              [&](const MeshDraw* a, const MeshDraw* b)
              {
                  if (a->material->RenderQueue() != b->material->RenderQueue())
                      return a->material->RenderQueue() < b->material->RenderQueue();
                  if (a->material->Shader().value != b->material->Shader().value)
                      return a->material->Shader().value < b->material->Shader().value;
                  // Unskinned draws come first within a shader, because skinned ones normally use
                  // another program variant and mixing them would cause extra switches.
                  if ((a->boneCount > 0) != (b->boneCount > 0))
                      return b->boneCount > 0;
                  return depth[static_cast<std::size_t>(a - list.meshes.data())] <
                         depth[static_cast<std::size_t>(b - list.meshes.data())];
              });

    PassState state;
    state.list = &list;
    state.camera = &camera;
    state.shadow = &shadow;
    // A software rasteriser starts on what it has been given only at a
    // flush: handing over the opaque pass in parts lets its threads fill
    // pixels while this thread still shades vertices. (A GPU that bins by
    // tiles would pay a reload of its tiles per flush, so only there.)
    std::uint32_t sinceFlush = 0;
    for (const MeshDraw* draw : mOpaque)
    {
        UseMaterial(state, *draw->material, receives(*draw), draw->boneCount > 0 && SkinsInOneDraw(*draw));
        DrawMesh(state, *draw);
        sinceFlush += draw->mesh->SubMeshes()[static_cast<std::size_t>(draw->subMesh)].indexCount / 3;
        // With draws of 4000 triangles the count reaches 12000 at the third one, which flushes and
        // starts again from 0.
        if (mSoftwareRasteriser && sinceFlush >= cFlushTriangles)
        {
            glFlush();
            sinceFlush = 0;
        }
    }

    // Camera-facing geometry goes into one stream, drawn among the
    // transparent meshes far to near.
    mStream.Clear();
    auto addRange = [&](std::uint32_t start, const Material* material, const glm::vec3& position)
    {
        // Each item remembers its slice of the shared index stream: starting at 12 with 30 indices
        // afterwards, it covers 18. Geometry that added nothing is not queued.
        const auto count = static_cast<std::uint32_t>(mStream.indices.size()) - start;
        if (count > 0)
            mTransparent.push_back({glm::length(position - eye), nullptr, material, start, count});
    };
    for (const LineDraw& line : list.lines)
    {
        if (!LayerVisible(camera, line.layer) || line.points.empty())
            continue;
        const auto start = static_cast<std::uint32_t>(mStream.indices.size());
        DynamicGeometry::AppendLine(line, camera, mStream);
        // A line is sorted as a whole by the midpoint of its two ends, whatever the points between
        // them do.
        const glm::vec3 middle = (line.points.front() + line.points.back()) * 0.5f;
        addRange(start, line.material != nullptr ? line.material : &mLineMaterial, middle);
    }
    for (const ParticleDraw& draw : list.particles)
    {
        if (draw.emitter == nullptr || !LayerVisible(camera, draw.layer))
            continue;
        const std::optional<Bounds> bounds = draw.emitter->WorldBounds(draw.localToWorld);
        if (!bounds || !frustum.Intersects(*bounds))
            continue;
        const Material* material = draw.material != nullptr ? draw.material : &mParticleMaterial;
        const auto start = static_cast<std::uint32_t>(mStream.indices.size());
        DynamicGeometry::AppendParticles(draw, camera, material->BlendMode() == EBlendMode::Transparent,
                                         mStream);
        mStats.particles += static_cast<int>(draw.emitter->ParticleCount());
        addRange(start, material, bounds->Center());
    }
    for (const SpriteDraw& sprite : list.sprites)
    {
        if (!LayerVisible(camera, sprite.layer))
            continue;
        const auto start = static_cast<std::uint32_t>(mStream.indices.size());
        DynamicGeometry::AppendSprite(sprite, camera, mStream);
        addRange(start, sprite.material != nullptr ? sprite.material : &mSpriteMaterial, sprite.position);
    }
    // Uploaded once, after all lines, particles and sprites were appended; the queued items are
    // slices of this one buffer.
    if (!mStream.indices.empty())
        mResources.UploadStream(mStream.vertices, mStream.indices);

    // Blending depends on order, so the farthest goes first. The stable sort keeps items at equal
    // distance in the order they were added: meshes, lines, particles, sprites.
    std::stable_sort(mTransparent.begin(), mTransparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b)
                     { return a.distance > b.distance; });
    const glm::mat4 identity(1.0f);
    for (const TransparentItem& item : mTransparent)
    {
        state.dynamic = item.mesh == nullptr;
        UseMaterial(state, *item.material, item.mesh != nullptr && receives(*item.mesh),
                    item.mesh != nullptr && item.mesh->boneCount > 0 && SkinsInOneDraw(*item.mesh));
        if (item.mesh != nullptr)
        {
            DrawMesh(state, *item.mesh);
            continue;
        }
        const GlUniforms& u = state.program->uniforms;
        // Stream vertices are already in world space, so the model matrix is the identity. It is
        // still uploaded, since a mesh drawn with the same program leaves its own matrix behind.
        Uniform(u.model, identity);
        Uniform(u.normalMatrix, glm::mat3(1.0f));
        mResources.BindStream();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.indexStart) * 4));
        ++mStats.drawCalls;
        mStats.triangles += static_cast<int>(item.indexCount / 3);
    }
    // The last transparent item leaves depth writes off, and a later depth clear would then do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::RenderCanvas(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest)
{
    // Screen interface goes on the resolved image: no multisampling, so
    // glyph edges stay as the atlas has them. World canvases still see the
    // scene's depth while nothing has been resolved yet.
    const bool withDepth = depthTest && !mResolved;
    // Once a canvas without depth has resolved the image, later world canvases of that frame go to
    // the window as well and lose the depth test, so world canvases belong before screen ones.
    if (withDepth)
        mTargets.BindSceneTarget();
    else
    {
        ResolveIfNeeded();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const glm::ivec2 size = TargetSize();
    glViewport(0, 0, size.x, size.y);
    if (!mCanvasPass)
        mCanvasPass = std::make_unique<GlCanvasPass>(mGles);
    // The pass counts uploads over its whole life; the difference is this canvas's share, added to
    // the frame's statistics.
    const std::uint64_t uploadsBefore = mCanvasPass->MeshUploads();
    mStats.drawCalls += mCanvasPass->Draw(canvas, worldToClip, withDepth);
    mStats.uiMeshUploads += static_cast<int>(mCanvasPass->MeshUploads() - uploadsBefore);
}

void GlRenderer::ResolveIfNeeded()
{
    if (mTargets.HasMsaa() && !mResolved)
        mTargets.ResolveToWindow();
    // Set even without multisampling: from here until the next Render or frame, canvases are drawn
    // straight to the window's framebuffer.
    mResolved = true;
}

// Reads the back buffer, so it has to run before SwapBuffers, after which the contents of that
// buffer are undefined. The rows are flipped to top first: for a height of 3, output row 0 is
// taken from raw row 2.
Image GlRenderer::ReadPixels()
{
    ResolveIfNeeded();
    const glm::ivec2 size = TargetSize();
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(image.pixels.size());
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                    &image.pixels[static_cast<std::size_t>(y) * row]);
    return image;
}

void GlRenderer::RequestScreenshot(std::string path)
{
    // Only queued here. EndFrame takes the picture after the overlay is drawn, so a visible
    // overlay is part of it.
    mPendingScreenshots.push_back(std::move(path));
}

void GlRenderer::WaitForScreenshots()
{
    // Covers images already handed to the writer; a path still waiting for EndFrame is not waited
    // for.
    if (mScreenshots)
        mScreenshots->WaitIdle();
}

int GlRenderer::ScreenshotsWritten() const
{
    return mScreenshots ? mScreenshots->WrittenCount() : 0;
}

void GlRenderer::Finish()
{
    glFinish();
}

void GlRenderer::EndFrame()
{
    // Closes the frame in a fixed order: resolve, overlay, screenshots, swap. The overlay draws on
    // the resolved image, and the screenshots need the finished back buffer.
    ResolveIfNeeded();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (mOverlay.IsVisible())
    {
        // The overlay's platform side holds the native window, which a
        // resize may have replaced.
        if (mOverlayBackend && mOverlaySurface != mWindow.SurfaceGeneration())
            mOverlayBackend.reset();
        if (!mOverlayBackend)
        {
            mOverlayBackend = std::make_unique<GlOverlayBackend>(mWindow, mGles);
            mOverlaySurface = mWindow.SurfaceGeneration();
        }
        const glm::ivec2 size = TargetSize();
        glViewport(0, 0, size.x, size.y);
        mOverlayBackend->Render(mOverlay, mStats);
        // ImGui restores most state; these it leaves as it found them or not at all.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
    }
    if (!mPendingScreenshots.empty())
    {
        if (!mScreenshots)
            mScreenshots = std::make_unique<ScreenshotWriter>();
        Image frame = ReadPixels();
        // One read-back serves all requests. The image is copied for each path but the last, which
        // takes it by move: three paths cost two copies.
        for (std::size_t i = 0; i < mPendingScreenshots.size(); ++i)
            mScreenshots->Enqueue(std::move(mPendingScreenshots[i]),
                                  i + 1 < mPendingScreenshots.size() ? frame : std::move(frame));
        mPendingScreenshots.clear();
    }
    mWindow.SwapBuffers();
    LimitFramesInFlight();
    // The resource cache is swept every 60 frames, using the same frame number that BindMesh and
    // BindTexture were given as a stamp.
    if (mFrame % 60 == 0)
        mResources.Evict(mFrame);
    mResolved = false;
}

// A software driver queues every frame it is handed (a swap that does not
// wait for the display, the offscreen driver's among them) and keeps the
// memory of each queued frame's binned geometry for good: a run that outpaces
// the rasteriser grows by a few hundred kilobytes a queued frame. One frame in
// flight keeps the CPU and the rasteriser working side by side and bounds it.
void GlRenderer::LimitFramesInFlight()
{
    constexpr GLuint64 cWaitNanoseconds = 1'000'000'000;
    // The fence set at the end of the previous frame is waited for here, and a new one then marks
    // this frame. The first call finds none and only sets one.
    if (mFrameFence != nullptr)
    {
        // The flush bit makes sure the fence itself has been submitted, or the wait might not end
        // before its limit. After one second the frame goes on regardless, so a stalled driver
        // slows the loop but does not hang it.
        glClientWaitSync(static_cast<GLsync>(mFrameFence), GL_SYNC_FLUSH_COMMANDS_BIT, cWaitNanoseconds);
        glDeleteSync(static_cast<GLsync>(mFrameFence));
    }
    mFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Does not return null: without a window, a GL context or working basic shaders the caller gets a
// null renderer. Where a window exists its drawable size is passed on. The last case logs nothing
// here because Initialise has already reported it.
std::unique_ptr<IRenderer> CreateRenderer(Window* window)
{
    if (window == nullptr)
    {
        Log::Forced(Log::ELevel::Warning, "[Renderer] No window: running with the null renderer");
        return CreateNullRenderer();
    }
    if (!window->HasGlContext())
    {
        Log::Forced(Log::ELevel::Warning,
                    "[Renderer] The window has no GL context: running with the null renderer");
        return std::make_unique<NullRenderer>(window->DrawableSize());
    }
    if (auto renderer = GlRenderer::Create(*window))
        return renderer;
    return std::make_unique<NullRenderer>(window->DrawableSize());
}

std::size_t GlRenderer::GpuObjectCount() const
{
    // Covers cached resources and canvas objects; shader programs and render targets are not added
    // in.
    return mResources.Count() + (mCanvasPass ? mCanvasPass->Count() : 0);
}

} // namespace Engine
