// A WebGL 2 page that builds every program the renderer can ask for, from
// the same GLSL ES sources and the same build code the desktop GLES path
// uses, then clears the canvas each frame: green when all of them link,
// red when any fails. The result also goes into the page for a headless
// browser to read back.
#include "engine/render/ShaderId.h"
#include "engine/render/backend/GlProgram.h"
#include "engine/render/backend/GlShaderSources.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <string>

namespace
{
using namespace Engine;

struct Tally
{
    int built = 0;
    int failed = 0;
    std::string failures;
};

void Try(Tally& tally, const std::string& name, const GlShaderSources::Stages& stages)
{
    GlProgram program = GlProgram::Build(name, stages.vertex, stages.fragment);
    if (program.IsValid())
    {
        ++tally.built;
        program.Destroy();
        return;
    }
    ++tally.failed;
    tally.failures += program.error + "\n";
}

Tally BuildEverything()
{
    Tally tally;
    // Every feature combination: a variant only some level reaches must not
    // first fail on a player's browser.
    const unsigned allVariants = GlShaderSources::cVariantSkinned * 2;
    for (std::uint16_t id = 0; id < BuiltinShader::cCount; ++id)
        for (unsigned variant = 0; variant < allVariants; ++variant)
            if (auto stages = GlShaderSources::ForShader(ShaderId{id}, true, variant))
                Try(tally, fmt::format("builtin {} variant {}", id, variant), *stages);
    Try(tally, "shadow depth", GlShaderSources::ShadowDepth(true, false));
    Try(tally, "shadow depth skinned", GlShaderSources::ShadowDepth(true, true));
    Try(tally, "error", GlShaderSources::Error(true));
    return tally;
}

// A source no GLSL ES compiler accepts: if it "builds", the page's checks
// see nothing and a green canvas would mean nothing.
bool BrokenSourceIsRejected()
{
    const std::string broken =
        GlShaderSources::WithHeader("void main() { gl_Position = vec4(1.0) }\n", true, false);
    const GlShaderSources::Stages fine = GlShaderSources::Error(true);
    GlProgram program = GlProgram::Build("broken on purpose", broken, fine.fragment);
    const bool rejected = !program.IsValid() && !program.error.empty();
    program.Destroy();
    return rejected;
}

bool gAllBuilt = false;

void Frame()
{
    if (gAllBuilt)
        glClearColor(0.18f, 0.62f, 0.32f, 1.0f);
    else
        glClearColor(0.80f, 0.12f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Report(const std::string& text)
{
    EM_ASM({ document.getElementById('result').textContent = UTF8ToString($0); }, text.c_str());
}
} // namespace

int main()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Kept so the screenshot sees the cleared frame after compositing.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0)
    {
        Report(fmt::format("VL_RESULT no WebGL 2 context ({})", static_cast<int>(context)));
        return 1;
    }
    emscripten_webgl_make_context_current(context);

    Tally tally = BuildEverything();
    const bool controlRejected = BrokenSourceIsRejected();
    if (!controlRejected)
    {
        ++tally.failed;
        tally.failures += "a broken source was accepted: the checks cannot be trusted\n";
    }
    gAllBuilt = tally.failed == 0 && tally.built > 0;
    const std::string summary =
        fmt::format("VL_RESULT renderer={} built={} failed={} broken_rejected={}\n{}",
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), tally.built, tally.failed,
                    controlRejected ? 1 : 0, tally.failures);
    Report(summary);
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
