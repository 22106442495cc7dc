/*
 * Turns a pair of shader sources into a linked program with its uniform locations looked up. Build
 * compiles both stages, links them and assigns the sampler units; any failure leaves id at 0 and
 * puts the driver's log into error. GlProgram has no destructor and copies share one GL id, so the
 * owner calls Destroy once, with the context current.
 */
#include "engine/render/backend/GlProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <vector>

namespace Engine
{
namespace
{
std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 when there is no log. At least one zero
    // byte is kept, so the result is then an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        error = fmt::format("{} shader: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                            ShaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram GlProgram::Build(const std::string& name, const std::string& vertex, const std::string& fragment)
{
    GlProgram program;
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment stage is skipped after a vertex failure, so error still holds the vertex
    // message.
    GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (vs == 0 || fs == 0)
    {
        if (vs != 0)
            glDeleteShader(vs);
        program.error = fmt::format("Shader '{}' does not compile: {}", name, error);
        return program;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id, static_cast<GLsizei>(text.size()), nullptr, text.data());
        glDeleteProgram(id);
        program.error = fmt::format("Shader '{}' does not link: {}", name, text.data());
        return program;
    }
    program.id = id;
    GlUniforms& u = program.uniforms;
    // GL answers -1 for a uniform that is absent or that the linker dropped as unused, so a
    // missing name is not an error here.
    auto at = [id](const char* uniform) { return glGetUniformLocation(id, uniform); };
    u.model = at("uModel");
    u.normalMatrix = at("uNormalMatrix");
    u.viewProjection = at("uViewProjection");
    u.shadowMatrix = at("uShadowMatrix");
    u.shadowNormalOffset = at("uShadowNormalOffset");
    u.color = at("uColor");
    u.emission = at("uEmission");
    u.mainTex = at("uMainTex");
    u.rimColor = at("uRimColor");
    u.rimPower = at("uRimPower");
    u.rimMin = at("uRimMin");
    u.rimMax = at("uRimMax");
    u.horizonColor = at("uHorizonColor");
    u.gradientHeight = at("uGradientHeight");
    u.cameraPosition = at("uCameraPosition");
    u.toLight = at("uToLight");
    u.lightColor = at("uLightColor");
    u.ambientSky = at("uAmbientSky");
    u.ambientGround = at("uAmbientGround");
    u.fogColor = at("uFogColor");
    u.fog = at("uFog");
    u.shadowMap = at("uShadowMap");
    u.shadowStrength = at("uShadowStrength");
    u.shadowTexel = at("uShadowTexel");
    // An array is looked up by its first element; one upload with a count then fills the elements
    // after it.
    u.bones = at("uBones[0]");
    glUseProgram(id);
    // Sampler units are program state and need the program in use to be set. Set once here, they
    // hold for its lifetime: the main texture on unit 0, the shadow map on unit 1.
    if (u.mainTex >= 0)
        glUniform1i(u.mainTex, 0);
    if (u.shadowMap >= 0)
        glUniform1i(u.shadowMap, 1);
    glUseProgram(0);
    return program;
}

void GlProgram::Destroy()
{
    if (id != 0)
        glDeleteProgram(id);
    // Clearing the id makes a second Destroy harmless and IsValid false.
    id = 0;
}

} // namespace Engine
