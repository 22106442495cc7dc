#pragma once

#include "engine/scene/FieldVisitor.h"

namespace Engine
{

// Shows a component's authored fields (its Reflect) as Dear ImGui widgets
// and writes edits straight back through the visited references, while the
// visit runs: some components reflect a temporary that they convert back
// after the call, so an edit must happen inside it. Only valid inside an
// ImGui frame.
class ImGuiFieldEditor final : public FieldVisitor
{
public:
    bool Changed() const { return mChanged; }

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, std::int32_t& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void VisitRef(const char* name, RefBase& ref, const RefTarget& target) override;
    void VisitAsset(const char* name, AssetRefBase& asset) override;
    void VisitRange(const char* name, float& value, float min, float max) override;
    void VisitRange(const char* name, std::int32_t& value, std::int32_t min, std::int32_t max) override;
    void VisitEnum(const char* name, std::int32_t& value, EnumNames names) override;
    void VisitList(const char* name, ListAccess& list) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;

private:
    bool mChanged = false;
};

} // namespace Engine
