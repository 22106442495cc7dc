/*
 * Keeps the sources of custom shaders in one process-wide list and hands out ids that follow the
 * built-in ones. Entries are only appended, so an id stays tied to its source. Each lookup holds
 * the mutex throughout and Get() returns a copy, so callers keep no reference into a vector that
 * may reallocate.
 */
#include "engine/render/ShaderRegistry.h"

#include "engine/log/Log.h"

#include <mutex>
#include <vector>

namespace Engine::ShaderRegistry
{
namespace
{
struct Table
{
    std::mutex mutex;
    std::vector<Source> sources; // index + BuiltinShader::cCount = id
};

Table& Shaders()
{
    // Created on first use, so shaders can be registered even during the static initialisation of
    // other files.
    static Table table;
    return table;
}
} // namespace

ShaderId Register(std::string name, std::string vertexBody, std::string fragmentBody)
{
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < table.sources.size(); ++i)
    {
        if (table.sources[i].name == name)
        {
            // Programs are compiled once per id, so a second source under the
            // same name could never show; keep the first.
            if (table.sources[i].vertex != vertexBody || table.sources[i].fragment != fragmentBody)
                Log::Forced(
                    Log::ELevel::Warning,
                    fmt::format("Shader '{}' is already registered; the new source is ignored", name));
            return ShaderId{static_cast<std::uint16_t>(BuiltinShader::cCount + i)};
        }
    }
    table.sources.push_back({std::move(name), std::move(vertexBody), std::move(fragmentBody)});
    // With five built-ins, the first custom shader gets 5 + 1 - 1 = 5 and the third gets 7.
    return ShaderId{static_cast<std::uint16_t>(BuiltinShader::cCount + table.sources.size() - 1)};
}

std::optional<ShaderId> Find(std::string_view name)
{
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < table.sources.size(); ++i)
        if (table.sources[i].name == name)
            return ShaderId{static_cast<std::uint16_t>(BuiltinShader::cCount + i)};
    return std::nullopt;
}

std::optional<Source> Get(ShaderId id)
{
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    if (id.value < BuiltinShader::cCount)
        return std::nullopt;
    const std::size_t index = id.value - BuiltinShader::cCount;
    if (index >= table.sources.size())
        return std::nullopt;
    return table.sources[index];
}

} // namespace Engine::ShaderRegistry
