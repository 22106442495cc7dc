#include "engine/render/backend/GlShaderSources.h"

#include "engine/render/ShaderRegistry.h"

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
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
void VlTransform()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    // Looked up a little off the surface: no self-shadowing speckles where
    // the light grazes it.
    vShadowPosition = uShadowMatrix * (world + vec4(normalize(vNormal) * uShadowNormalOffset, 0.0));
    gl_Position = uViewProjection * world;
}
)";

const char* const cFragmentPrelude = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
layout(location = 0) out vec4 oColor;

uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
uniform float uHasMainTex;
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
uniform float uShadowSoft;
uniform vec2 uShadowTexel;

vec3 VlFog(vec3 color)
{
    float d = length(vWorldPosition - uCameraPosition);
    float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(color, mix(uFogColor, color, keep), uFog.z);
}

float VlShadow()
{
    if (uShadowStrength <= 0.0)
        return 1.0;
    vec3 p = vShadowPosition.xyz / vShadowPosition.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float lit;
    if (uShadowSoft > 0.5)
    {
        // Four bilinear-filtered comparisons: a 4x4 texel footprint, smooth edges.
        vec2 o = uShadowTexel;
        lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
        lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
        lit += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
        lit += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
        lit *= 0.25;
    }
    else
    {
        lit = texture(uShadowMap, p);
    }
    return mix(1.0, lit, uShadowStrength);
}
)";

const char* const cMainVertex = "void main() { VlTransform(); }\n";

const char* const cLitFragment = R"(
void main()
{
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    float ndl = max(dot(n, uToLight), 0.0);
    float shadow = ndl > 0.0 ? VlShadow() : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo.rgb * (ambient + uLightColor * (ndl * shadow)) + uEmission.rgb;
    if (uRimColor.a > 0.0)
    {
        vec3 v = normalize(uCameraPosition - vWorldPosition);
        float rim = pow(1.0 - max(dot(n, v), 0.0), uRimPower);
        color += uRimColor.rgb * (rim * uRimColor.a);
    }
    oColor = vec4(VlFog(color), albedo.a);
}
)";

const char* const cUnlitFragment = R"(
void main()
{
    vec4 color = texture(uMainTex, vUv) * uColor * vColor;
    oColor = vec4(VlFog(color.rgb + uEmission.rgb), color.a);
}
)";

const char* const cParticleFragment = R"(
void main()
{
    oColor = texture(uMainTex, vUv) * uColor * vColor;
}
)";

const char* const cSkyFragment = R"(
void main()
{
    vec3 dir = normalize(vWorldPosition - uCameraPosition);
    float t = clamp(dir.y / max(uGradientHeight, 0.001), 0.0, 1.0);
    vec3 color = mix(uHorizonColor.rgb, uColor.rgb, t);
    if (uHasMainTex > 0.5)
    {
        vec4 band = texture(uMainTex, vUv) * vColor;
        color = mix(color, band.rgb, band.a);
    }
    oColor = vec4(color, 1.0);
}
)";

const char* const cWaterFragment = R"(
void main()
{
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float rim = 1.0 - abs(dot(n, v));
    float band = smoothstep(uRimMin, max(uRimMax, uRimMin + 0.0001), rim);
    vec3 rimColor = uRimColor.a > 0.0 ? uRimColor.rgb : vec3(1.0);
    vec3 color = mix(uColor.rgb, rimColor, band) * texture(uMainTex, vUv).rgb * vColor.rgb;
    oColor = vec4(VlFog(color), uColor.a * vColor.a);
}
)";

const char* const cErrorFragment = "void main() { oColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

Stages Material(const std::string& vertexBody, const std::string& fragmentBody, bool gles)
{
    return {WithHeader(std::string(cVertexPrelude) + vertexBody, gles, false),
            WithHeader(std::string(cFragmentPrelude) + fragmentBody, gles, true)};
}

} // namespace

std::string WithHeader(const std::string& body, bool gles, bool fragment)
{
    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    if (gles && fragment)
        header += "precision highp sampler2DShadow;\n";
    return header + body;
}

std::optional<Stages> ForShader(ShaderId id, bool gles)
{
    if (id == BuiltinShader::Lit)
        return Material(cMainVertex, cLitFragment, gles);
    if (id == BuiltinShader::Unlit)
        return Material(cMainVertex, cUnlitFragment, gles);
    if (id == BuiltinShader::Sky)
        return Material(cMainVertex, cSkyFragment, gles);
    if (id == BuiltinShader::Water)
        return Material(cMainVertex, cWaterFragment, gles);
    if (id == BuiltinShader::Particle)
        return Material(cMainVertex, cParticleFragment, gles);
    if (auto custom = ShaderRegistry::Get(id))
        return Material(custom->vertex, custom->fragment, gles);
    return std::nullopt;
}

Stages ShadowDepth(bool gles)
{
    return {WithHeader("layout(location = 0) in vec3 aPosition;\nuniform mat4 uModel;\nuniform mat4 "
                       "uViewProjection;\nvoid main() { gl_Position = uViewProjection * uModel * "
                       "vec4(aPosition, 1.0); }\n",
                       gles, false),
            WithHeader("void main() {}\n", gles, true)};
}

Stages Error(bool gles)
{
    return Material(cMainVertex, cErrorFragment, gles);
}

} // namespace Engine::GlShaderSources
