#pragma once

#include "engine/scene/FieldVisitor.h"
#include "engine/scenes/LoadError.h"
#include "engine/scenes/backend/JsonDocument.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine
{

class Resources;

// Fills a component's (or record's) declared fields from a JSON object.
// Absent fields keep their defaults; present fields that the type does not
// declare, or of the wrong kind, are errors with their JSON path.
class JsonFieldReader final : public FieldVisitor
{
public:
    // Resolves {"ref": "..."} inside the file being loaded.
    using RefResolver =
        std::function<Object*(const std::string& ref, const RefTarget& target, std::string& error)>;

    JsonFieldReader(const nlohmann::json& fields, std::string path, std::string file, LoadErrors& errors,
                    Resources* resources, RefResolver resolver);

    // Reports the fields nobody asked for. Call after Reflect.
    void Finish();

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, std::int32_t& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void Visit(const char* name, LayerMask& value) override;
    void VisitRef(const char* name, RefBase& ref, const RefTarget& target) override;
    void VisitAsset(const char* name, AssetRefBase& asset) override;
    void VisitEnum(const char* name, std::int32_t& value, EnumNames names) override;
    void VisitRange(const char* name, float& value, float min, float max) override;
    void VisitRange(const char* name, std::int32_t& value, std::int32_t min, std::int32_t max) override;
    void VisitList(const char* name, ListAccess& list) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;

private:
    struct Frame
    {
        const nlohmann::json* value;
        std::string path;
        std::unordered_set<std::string> seen;
    };

    const nlohmann::json* Take(const char* name, std::string& path);
    void Error(const std::string& path, std::string message);
    template <int N>
    bool ReadFloats(const nlohmann::json& json, const std::string& path, float (&out)[N], int minimum);
    void CheckUnknown(const Frame& frame);

    std::vector<Frame> mStack;
    std::string mFile;
    LoadErrors& mErrors;
    Resources* mResources;
    RefResolver mResolver;
};

} // namespace Engine
