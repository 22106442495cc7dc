#pragma once

#include <string>

namespace Engine
{

// Uniform locations of one linked program (-1 where the program lacks one).
struct GlUniforms
{
    int model = -1;
    int normalMatrix = -1;
    int viewProjection = -1;
    int shadowMatrix = -1;
    int shadowNormalOffset = -1;
    int color = -1;
    int emission = -1;
    int mainTex = -1;
    int rimColor = -1;
    int rimPower = -1;
    int rimMin = -1;
    int rimMax = -1;
    int horizonColor = -1;
    int gradientHeight = -1;
    int cameraPosition = -1;
    int toLight = -1;
    int lightColor = -1;
    int ambientSky = -1;
    int ambientGround = -1;
    int fogColor = -1;
    int fog = -1;
    int shadowMap = -1;
    int shadowStrength = -1;
    int shadowTexel = -1;
    int bones = -1;
};

// A linked GL program. Compile failures return an empty program with the
// driver's message in `error`.
struct GlProgram
{
    unsigned int id = 0;
    GlUniforms uniforms;
    std::string error;
    // Frame values (camera, light, fog) are uploaded once per camera pass.
    unsigned long long framePass = 0;

    bool IsValid() const { return id != 0; }
    static GlProgram Build(const std::string& name, const std::string& vertex, const std::string& fragment);
    void Destroy();
};

} // namespace Engine
