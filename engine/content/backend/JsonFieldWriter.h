/*
 * Collects visited fields into one JSON object: construct a writer, let the owner of the fields
 * visit it, then call Take(). Simple values go straight to Put(), while lists and records nest
 * through a stack that the two halves of each visit must leave balanced.
 */
#pragma once

#include "engine/content/backend/JsonDocument.h"
#include "engine/scene/FieldVisitor.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine
{

// Writes a component's (or record's) declared fields as a JSON object in
// the form JsonFieldReader reads.
class JsonFieldWriter final : public FieldVisitor
{
public:
    // Names a referenced object for {"ref": ...}; empty means "outside the
    // file", written as null.
    using RefNamer = std::function<std::string(const RefBase& ref)>;

    // Without a namer every reference is written as null.
    explicit JsonFieldWriter(RefNamer namer = nullptr);

    // Moves the outermost object out, so call it once, after the last visit and with every record
    // closed.
    nlohmann::json Take() { return std::move(mStack.front()); }

    // The reference is non-const because the visitor interface asks for it; the value is only
    // read.
    void Visit(const char* name, bool& value) override { Put(name, value); }
    void Visit(const char* name, std::int32_t& value) override { Put(name, value); }
    void Visit(const char* name, float& value) override { Put(name, value); }
    void Visit(const char* name, std::string& value) override { Put(name, value); }
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void Visit(const char* name, LayerMask& value) override;
    void VisitRef(const char* name, RefBase& ref, const RefTarget& target) override;
    void VisitAsset(const char* name, AssetRefBase& asset) override;
    void VisitEnum(const char* name, std::int32_t& value, EnumNames names) override;
    void VisitList(const char* name, ListAccess& list) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;

private:
    void Put(const char* name, nlohmann::json value);

    // Never empty after construction: front() is the result, back() the container being filled.
    std::vector<nlohmann::json> mStack;
    // One name for each record still open; lists keep theirs in VisitList().
    std::vector<std::string> mRecordNames;
    RefNamer mNamer;
};

} // namespace Engine
