// Feeds arbitrary bytes to the glTF prop reader (text and binary forms).
// Beyond "no crash, no hang, no unbounded allocation", a refusal must say
// why, and an accepted mesh must only index its own vertices.
#include "engine/render/GltfFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::GltfLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxVertices = 1 << 16;
    limits.maxIndices = 1 << 18;
    std::string error;
    // A folder with nothing in it: external buffers can only be refused.
    const Engine::MeshPtr mesh =
        Engine::GltfFile::Read(std::span(data, size), "fuzz.gltf", "/nonexistent/fuzz", error, limits);
    if (!mesh)
    {
        if (error.empty())
        {
            std::fputs("refused without a message\n", stderr);
            std::abort();
        }
        return 0;
    }
    for (std::uint32_t index : mesh->Indices())
        if (index >= mesh->Vertices().size())
        {
            std::fputs("an accepted mesh indexes past its vertices\n", stderr);
            std::abort();
        }
    return 0;
}
