/*
 * Assembles the GLSL text of the renderer's programs; it makes no GL calls and leaves compiling to
 * the caller. A material stage is put together as version header, feature defines, shared prelude
 * and shader body, in that order, because each part depends on those before it. ForShader picks
 * the bodies by id, trying the built-in shaders before the registry. ShadowDepth goes without the
 * preludes, while Error uses them with all features off.
 */
#include "engine/render/backend/GlShaderSources.h"

#include "engine/render/ShaderRegistry.h"

#include <string>

namespace Engine::GlShaderSources
{
namespace
{

// Shared by every material shader: attributes, transforms and the values a
// fragment shader needs. VlTransform() fills all outputs.
const char* const cVertexPrelude = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFog; // start, end, on (0/1)
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPosition; // the light's projection is orthographic: no w
out float vFogKeep; // 1: no fog, 0: all fog
#ifdef VL_SKINNED
layout(location = 4) in float aBone;
uniform mat4 uBones[VL_MAX_BONES];
#endif
void VlTransform()
{
#ifdef VL_SKINNED
    // One bone per vertex: the bone's rotation turns the normal too (bones
    // are not scaled; uNormalMatrix handles the object's scale).
    mat4 bone = uBones[int(aBone + 0.5)];
    vec4 world = uModel * (bone * vec4(aPosition, 1.0));
    vNormal = normalize(uNormalMatrix * (mat3(bone) * aNormal));
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = normalize(uNormalMatrix * aNormal);
#endif
    vWorldPosition = world.xyz;
    vUv = aUv;
    vColor = aColor;
    // Looked up a little off the surface: no self-shadowing speckles where
    // the light grazes it.
    vShadowPosition = (uShadowMatrix * (world + vec4(vNormal * uShadowNormalOffset, 0.0))).xyz;
    // Fog per vertex, as mobile shaders do: the level's triangles are small
    // enough and a software rasteriser saves a square root per pixel.
    float d = length(world.xyz - uCameraPosition);
    vFogKeep = mix(1.0, clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0), uFog.z);
    gl_Position = uViewProjection * world;
}
)";

// The inputs must match the vertex prelude's outputs in name and type. The helpers return neutral
// values when their feature is compiled out (white texel, unchanged colour, fully lit), so bodies
// can call them unconditionally. VL_SOFT_SHADOWS matters only together with VL_SHADOWS. Strength
// fades the shadow: with one of four taps lit, lit is 0.25, and a strength of 0.6 gives 1 - 0.6 *
// 0.75 = 0.55.
const char* const cFragmentPrelude = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPosition;
in float vFogKeep;
layout(location = 0) out vec4 oColor;

uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
uniform vec4 uRimColor;
uniform float uRimPower;
uniform float uRimMin;
uniform float uRimMax;
uniform vec4 uHorizonColor;
uniform float uGradientHeight;

uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on (0/1)
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength; // 0: this draw receives no shadow
uniform vec2 uShadowTexel;

// Skipping the fetch for untextured materials halves the cost of a pixel
// on a software rasteriser.
// Features are compiled in or out (VL_* defines, one program per
// combination): a software rasteriser runs both sides of a branch, texture
// fetches included, so a runtime switch would cost as much as the feature.
vec4 VlMainTex()
{
#ifdef VL_MAIN_TEX
    return texture(uMainTex, vUv);
#else
    return vec4(1.0);
#endif
}

vec3 VlFog(vec3 color)
{
#ifdef VL_FOG
    return mix(uFogColor, color, vFogKeep);
#else
    return color;
#endif
}

float VlShadow()
{
#ifdef VL_SHADOWS
    vec3 p = vShadowPosition;
    float lit;
#ifdef VL_SOFT_SHADOWS
    // Four bilinear-filtered comparisons: a 4x4 texel footprint, smooth edges.
    vec2 o = uShadowTexel;
    lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    lit *= 0.25;
#else
    lit = texture(uShadowMap, p);
#endif
    // Outside the shadowed region everything is lit (the map's border is
    // clamped, this covers beyond its far plane).
    bool outside = p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)));
    lit = outside ? 1.0 : lit;
    return mix(1.0, lit, uShadowStrength);
#else
    return 1.0;
#endif
}
)";

// Enough for shaders that do their colour work per pixel; the clip position and the varyings all
// come from VlTransform().
const char* const cMainVertex = "void main() { VlTransform(); }\n";

// Diffuse and ambient per vertex (the level is low-poly and flat-shaded),
// folded with the colours into two values so a triangle carries few
// interpolants (a software rasteriser sets up and bins each one per
// triangle); shadows, texture, emission and rim per pixel.
const char* const cLitVertex = R"(
uniform vec4 uColor;
uniform vec3 uLightColor;
out vec4 vAmbientAlbedo; // albedo * ambient, albedo alpha
out vec3 vLitAlbedo;     // albedo * light * diffuse
void main()
{
    VlTransform();
    vec4 albedo = uColor * aColor;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, vNormal.y * 0.5 + 0.5);
    vAmbientAlbedo = vec4(albedo.rgb * ambient, albedo.a);
    vLitAlbedo = albedo.rgb * uLightColor * max(dot(vNormal, uToLight), 0.0);
}
)";

// The shadow factor scales the direct light alone, so a fully shadowed pixel keeps its ambient and
// emission. With a white texel, ambient 0.2, direct 0.5 and a shadow factor of 0.5, the sum is
// 0.45. Rim is 0 where the surface faces the camera and grows towards the silhouette: a dot
// product of 0.5 with power 2 gives 0.25, then scaled by the rim colour's alpha. It is added
// before the fog so that it fades with distance. The normal is normalised again because
// interpolation shortens it.
const char* const cLitFragment = R"(
in vec4 vAmbientAlbedo;
in vec3 vLitAlbedo;
void main()
{
    vec4 texel = VlMainTex();
    vec3 color = texel.rgb * (vAmbientAlbedo.rgb + vLitAlbedo * VlShadow()) + uEmission.rgb;
#ifdef VL_RIM
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float rim = pow(1.0 - max(dot(n, v), 0.0), uRimPower);
    color += uRimColor.rgb * (rim * uRimColor.a);
#endif
    oColor = vec4(VlFog(color), texel.a * vAmbientAlbedo.a);
}
)";

// Emission goes in before the fog, so distant glowing surfaces fade as well; alpha is the product
// of texture, material and vertex alpha and is untouched by fog.
const char* const cUnlitFragment = R"(
void main()
{
    vec4 color = VlMainTex() * uColor * vColor;
    oColor = vec4(VlFog(color.rgb + uEmission.rgb), color.a);
}
)";

// Applies neither fog nor emission, whatever the variant says.
const char* const cParticleFragment = R"(
void main()
{
    oColor = VlMainTex() * uColor * vColor;
}
)";

// Colours by view direction, not by position. uGradientHeight is the upward component of the
// direction at which uColor takes over fully: with 0.5, a direction whose y is 0.25 gets an even
// mix, and anything below the horizon clamps to uHorizonColor. The lower bound of 0.001 avoids
// dividing by zero. A texture is laid over the gradient by its alpha, and the result is opaque and
// free of fog.
const char* const cSkyFragment = R"(
void main()
{
    vec3 dir = normalize(vWorldPosition - uCameraPosition);
    float t = clamp(dir.y / max(uGradientHeight, 0.001), 0.0, 1.0);
    vec3 color = mix(uHorizonColor.rgb, uColor.rgb, t);
#ifdef VL_MAIN_TEX
    vec4 band = texture(uMainTex, vUv) * vColor;
    color = mix(color, band.rgb, band.a);
#endif
    oColor = vec4(color, 1.0);
}
)";

// The abs makes the surface look the same from below. The rim value runs from 0 seen face on to 1
// edge on and is spread between uRimMin and uRimMax: with 0.4 and 0.8, a rim of 0.6 gives an even
// mix of the two colours. smoothstep is undefined for equal edges, so the upper one is kept
// slightly above the lower. A rim colour with zero alpha counts as unset and becomes white.
const char* const cWaterFragment = R"(
void main()
{
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float rim = 1.0 - abs(dot(n, v));
    float band = smoothstep(uRimMin, max(uRimMax, uRimMin + 0.0001), rim);
    vec3 rimColor = uRimColor.a > 0.0 ? uRimColor.rgb : vec3(1.0);
    vec3 color = mix(uColor.rgb, rimColor, band) * VlMainTex().rgb * vColor.rgb;
    oColor = vec4(VlFog(color), uColor.a * vColor.a);
}
)";

// Calls none of the prelude's helpers, so the colour depends on no texture, light or fog value.
const char* const cErrorFragment = "void main() { oColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// One line per known bit: variant 17 (1 + 16) yields VL_MAIN_TEX and VL_FOG, and 0 yields an empty
// string. Each define ends in a newline because a preprocessor directive takes up the rest of its
// line.
std::string Defines(unsigned variant)
{
    std::string text;
    if (variant & cVariantMainTex)
        text += "#define VL_MAIN_TEX\n";
    if (variant & cVariantShadows)
        text += "#define VL_SHADOWS\n";
    if (variant & cVariantSoftShadows)
        text += "#define VL_SOFT_SHADOWS\n";
    if (variant & cVariantRim)
        text += "#define VL_RIM\n";
    if (variant & cVariantFog)
        text += "#define VL_FOG\n";
    // The array size is written from cMaxSkinBones, so shader and C++ limit cannot drift apart.
    if (variant & cVariantSkinned)
        text += "#define VL_SKINNED\n#define VL_MAX_BONES " + std::to_string(cMaxSkinBones) + "\n";
    return text;
}

// Both stages get the same defines. These must precede the preludes, whose #ifdef blocks test
// them, and the body comes last because it calls functions the prelude defines.
Stages Material(const std::string& vertexBody, const std::string& fragmentBody, bool gles, unsigned variant)
{
    const std::string defines = Defines(variant);
    return {WithHeader(defines + cVertexPrelude + vertexBody, gles, false),
            WithHeader(defines + cFragmentPrelude + fragmentBody, gles, true)};
}

} // namespace

// GLSL wants #version ahead of everything but comments and blank space, so this has to be the
// outermost step; a body must not bring its own version line.
std::string WithHeader(const std::string& body, bool gles, bool fragment)
{
    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // GLSL ES has no default precision for shadow samplers, and the fragment prelude declares one.
    if (gles && fragment)
        header += "precision highp sampler2DShadow;\n";
    return header + body;
}

// Returns nothing when the id is neither built in nor registered, which the caller has to handle.
std::optional<Stages> ForShader(ShaderId id, bool gles, unsigned variant)
{
    if (id == BuiltinShader::Lit)
        return Material(cLitVertex, cLitFragment, gles, variant);
    if (id == BuiltinShader::Unlit)
        return Material(cMainVertex, cUnlitFragment, gles, variant);
    if (id == BuiltinShader::Sky)
        return Material(cMainVertex, cSkyFragment, gles, variant);
    if (id == BuiltinShader::Water)
        return Material(cMainVertex, cWaterFragment, gles, variant);
    if (id == BuiltinShader::Particle)
        return Material(cMainVertex, cParticleFragment, gles, variant);
    // Registered bodies go behind the same preludes as the built-in ones, so each has to supply
    // main() and can use VlTransform(), VlMainTex(), VlFog() and VlShadow().
    if (auto custom = ShaderRegistry::Get(id))
        return Material(custom->vertex, custom->fragment, gles, variant);
    return std::nullopt;
}

// Declares just the attributes and uniforms that decide the position. The bone lookup must stay
// the same as in VlTransform(), or a skinned object's shadow would part from its drawn pose.
Stages ShadowDepth(bool gles, bool skinned)
{
    const std::string vertex = skinned ? Defines(cVariantSkinned) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in float aBone;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uBones[VL_MAX_BONES];
void main() { gl_Position = uViewProjection * uModel * (uBones[int(aBone + 0.5)] * vec4(aPosition, 1.0)); }
)"
                                       : R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";
    // An empty main is enough: depth is written without the shader's help, and the shadow
    // framebuffers have no colour attachment.
    return {WithHeader(vertex, gles, false), WithHeader("void main() {}\n", gles, true)};
}

Stages Error(bool gles)
{
    // Variant 0 leaves out skinning too, so vertices go through uModel without any bone matrix.
    return Material(cMainVertex, cErrorFragment, gles, 0);
}

} // namespace Engine::GlShaderSources
