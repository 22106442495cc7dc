// What the renderer does with shaders and textures it cannot use, and that
// every shader it ships compiles on desktop GL and on GLSL ES 3.00.
#include "tests/engine/render/pixels/PixelFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/GlProgram.h"
#include "engine/render/backend/GlShaderSources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Engine::Color;
using TestSupport::PixelFixture;

// The green limit is what tells magenta from white, which passes the red and blue checks too.
bool IsMagenta(const Color& c)
{
    return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Opens the context of the parameter's API instead of the default one.
class ShaderCompileTest : public PixelFixture, public ::testing::WithParamInterface<Engine::EGraphicsApi>
{
protected:
    // Replaces the base SetUp and does not call it, so only one window and context are made per
    // test.
    void SetUp() override { Open(GetParam()); }
};

TEST_P(ShaderCompileTest, EveryShaderAndVariantCompiles)
{
    // If the driver gave a different kind of context than the one asked for, this run would
    // compile the wrong set of sources and prove nothing about its API.
    ASSERT_EQ(window->IsGles(), GetParam() == Engine::EGraphicsApi::Gles30) << renderer->Description();
    const bool gles = window->IsGles();
    // The programs are built by direct GL work outside a rendered frame, which needs this window's
    // context to be current on the thread.
    window->MakeCurrent();
    auto build = [](const std::string& name, const Engine::GlShaderSources::Stages& stages)
    {
        Engine::GlProgram program = Engine::GlProgram::Build(name, stages.vertex, stages.fragment);
        EXPECT_TRUE(program.IsValid()) << program.error;
        // Each program is released as soon as it is checked, while its context is still current,
        // so they do not pile up over the loops.
        program.Destroy();
    };
    build("ShadowDepth", Engine::GlShaderSources::ShadowDepth(gles));
    build("ShadowDepthSkinned", Engine::GlShaderSources::ShadowDepth(gles, true));
    build("Error", Engine::GlShaderSources::Error(gles));
    constexpr unsigned cAllFeatures =
        Engine::GlShaderSources::cVariantMainTex | Engine::GlShaderSources::cVariantShadows |
        Engine::GlShaderSources::cVariantSoftShadows | Engine::GlShaderSources::cVariantRim |
        Engine::GlShaderSources::cVariantFog | Engine::GlShaderSources::cVariantSkinned;
    for (std::uint16_t id = 0; id < Engine::BuiltinShader::cCount; ++id)
    {
        // Any combination of the flags is a number no greater than all of them together, so
        // counting from 0 to cAllFeatures reaches each combination, including none.
        for (unsigned variant = 0; variant <= cAllFeatures; ++variant)
        {
            SCOPED_TRACE(testing::Message() << "shader " << id << " variant " << variant);
            const auto sources = Engine::GlShaderSources::ForShader(Engine::ShaderId{id}, gles, variant);
            ASSERT_TRUE(sources.has_value());
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 or npos. GLSL wants the version directive ahead of any other code.
            EXPECT_EQ(sources->vertex.rfind(gles ? "#version 300 es" : "#version 330 core", 0), 0u);
            build("builtin", *sources);
        }
    }
}

// The last argument names the two runs, so a failure shows which API it came from.
INSTANTIATE_TEST_SUITE_P(Apis, ShaderCompileTest,
                         ::testing::Values(Engine::EGraphicsApi::OpenGL33, Engine::EGraphicsApi::Gles30),
                         [](const auto& info)
                         { return info.param == Engine::EGraphicsApi::Gles30 ? "Gles30" : "OpenGL33"; });

class RendererFallbackTest : public PixelFixture
{
protected:
    // A point half a unit above the box's position, used to sample the box's colour.
    glm::vec3 TopOfBoxA() const
    {
        return scene.boxA->Owner().GetTransform().Position() + glm::vec3(0, 0.5f, 0);
    }
};

TEST_F(RendererFallbackTest, ShaderThatDoesNotCompileDrawsMagentaAndSaysWhy)
{
    // The fragment stage uses a name that is declared nowhere, so compiling must fail. Registering
    // still returns an id; the failure is looked for once the shader is drawn.
    const Engine::ShaderId broken = Engine::ShaderRegistry::Register(
        "Test/Broken", "void main() { VlTransform(); }\n", "void main() { oColor = vec4(notDeclared); }\n");
    // The capture has to exist before the frames are drawn, or the error they log would be missed.
    TestSupport::LogCapture log;
    // GetMaterial gives box A a material of its own, so the broken shader does not spread to box
    // B, which is checked below for staying as it was.
    scene.boxA->GetMaterial()->SetShader(broken);
    Frames(2);
    EXPECT_TRUE(IsMagenta(At(TopOfBoxA())));
    EXPECT_FALSE(IsMagenta(At(scene.boxB->Owner().GetTransform().Position() + glm::vec3(0, 0.6f, 0))));
    const auto errors = log.Texts(Engine::Log::ELevel::Error);
    EXPECT_TRUE(AnyContains(errors, "Test/Broken")) << "no error names the shader";
    EXPECT_TRUE(AnyContains(errors, "does not compile"));
}

TEST_F(RendererFallbackTest, MissingTextureDrawsMagentaAndSaysWhy)
{
    TestSupport::LogCapture log;
    // A failed load returns a texture object marked as missing, not null, so a material can still
    // hold and draw it. The error is logged during this call, before any frame.
    const Engine::TexturePtr texture = Engine::Texture::Load("assets/no/such/texture.png");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsMissing());
    EXPECT_TRUE(AnyContains(log.Texts(Engine::Log::ELevel::Error), "no/such/texture.png"));

    const Engine::MaterialPtr own = scene.boxA->GetMaterial();
    // Unlit and a white tint let the texture's own colour through, so neither light nor the box's
    // former colour can hide the magenta.
    own->SetShader(Engine::BuiltinShader::Unlit);
    own->SetColor(Color::White());
    own->SetMainTexture(texture);
    Frames(2);
    EXPECT_TRUE(IsMagenta(At(TopOfBoxA())));
}

} // namespace
