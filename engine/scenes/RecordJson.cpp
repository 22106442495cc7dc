/*
 * Converts a record to JSON text and back by handing its reflection callback a JSON writer or a
 * JSON reader.
 */
#include "engine/scenes/RecordJson.h"

#include "engine/scenes/backend/JsonFieldReader.h"
#include "engine/scenes/backend/JsonFieldWriter.h"

namespace Engine
{

std::string RecordJson::Write(const Reflect& reflect)
{
    JsonFieldWriter writer;
    reflect(writer);
    return writer.Take().dump();
}

bool RecordJson::Read(std::string_view text, const Reflect& reflect, std::string& error)
{
    nlohmann::json root;
    try
    {
        root = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::parse_error& parse)
    {
        error = parse.what();
        return false;
    }
    if (!root.is_object())
    {
        error = "$: expected an object";
        return false;
    }
    LoadErrors errors;
    // With no Resources, a field that names a template or an asset ends as an error; null still
    // passes.
    JsonFieldReader reader(root, "$", "", errors, nullptr,
                           [](const std::string&, const RefTarget&, std::string& message) -> Object*
                           {
                               message = "references are not read here";
                               return nullptr;
                           });
    reflect(reader);
    // Top-level names the record never asked for are reported here, so this comes before the
    // errors are checked.
    reader.Finish();
    if (errors.empty())
        return true;
    error = errors.front().path + ": " + errors.front().message;
    return false;
}

} // namespace Engine
