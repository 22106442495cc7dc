/*
 * Draws an ImGui widget for each reflected field it is handed and writes an edit straight back
 * into that field. The visits add to mChanged with or, so one edit marks the whole pass and a
 * later untouched field cannot clear it. Object references and assets are displayed only, while
 * lists and records open tree nodes around their contents.
 */
#include "engine/debug/backend/ImGuiFieldEditor.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <imgui.h>

#include <array>
#include <cstring>
#include <string>

namespace Engine
{

void ImGuiFieldEditor::Visit(const char* name, bool& value)
{
    mChanged |= ImGui::Checkbox(name, &value);
}

void ImGuiFieldEditor::Visit(const char* name, std::int32_t& value)
{
    mChanged |= ImGui::DragInt(name, &value);
}

void ImGuiFieldEditor::Visit(const char* name, float& value)
{
    mChanged |= ImGui::DragFloat(name, &value, 0.01f);
}

void ImGuiFieldEditor::Visit(const char* name, std::string& value)
{
    // strncpy writes no terminator when the source fills its limit, so the zeroed buffer and the
    // limit of 255 characters provide it.
    std::array<char, 256> buffer{};
    std::strncpy(buffer.data(), value.c_str(), buffer.size() - 1);
    if (ImGui::InputText(name, buffer.data(), buffer.size()))
    {
        value = buffer.data();
        mChanged = true;
    }
}

void ImGuiFieldEditor::Visit(const char* name, glm::vec2& value)
{
    mChanged |= ImGui::DragFloat2(name, &value.x, 0.01f);
}

void ImGuiFieldEditor::Visit(const char* name, glm::vec3& value)
{
    mChanged |= ImGui::DragFloat3(name, &value.x, 0.01f);
}

void ImGuiFieldEditor::Visit(const char* name, glm::vec4& value)
{
    mChanged |= ImGui::DragFloat4(name, &value.x, 0.01f);
}

void ImGuiFieldEditor::Visit(const char* name, glm::quat& value)
{
    // Shown as Euler angles and converted back only after a drag, so an untouched rotation does
    // not drift from repeated conversion.
    glm::vec3 euler = Math::ToEuler(value);
    if (ImGui::DragFloat3(name, &euler.x, 0.5f))
    {
        value = Math::FromEuler(euler);
        mChanged = true;
    }
}

void ImGuiFieldEditor::VisitRef(const char* name, RefBase& ref, const RefTarget& /*target*/)
{
    Object* object = Object::Resolve(ref.Id());
    std::string text = "None";
    // A dynamic_cast of null gives null, so a reference that resolves to nothing falls through all
    // the tests and stays "None".
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        text = gameObject->Name();
    else if (auto* component = dynamic_cast<Component*>(object))
        text = component->Owner().Name() + " (" + component->TypeName() + ")";
    else if (object != nullptr)
        text = "(object)";
    ImGui::LabelText(name, "%s", text.c_str());
}

void ImGuiFieldEditor::VisitAsset(const char* name, AssetRefBase& asset)
{
    ImGui::LabelText(name, "%s", asset.Path().empty() ? "None" : asset.Path().c_str());
}

// Authored ranges bound the widgets, so a drag cannot leave them.
void ImGuiFieldEditor::VisitRange(const char* name, float& value, float min, float max)
{
    mChanged |= ImGui::DragFloat(name, &value, 0.01f, min, max);
}

void ImGuiFieldEditor::VisitRange(const char* name, std::int32_t& value, std::int32_t min, std::int32_t max)
{
    mChanged |= ImGui::DragInt(name, &value, 1.0f, min, max);
}

void ImGuiFieldEditor::VisitEnum(const char* name, std::int32_t& value, EnumNames names)
{
    // A value outside the names shows "?" and is left as it is until an entry is picked.
    const char* preview = value >= 0 && static_cast<std::size_t>(value) < names.count
                              ? names.names[static_cast<std::size_t>(value)]
                              : "?";
    if (!ImGui::BeginCombo(name, preview))
        return;
    for (std::size_t i = 0; i < names.count; ++i)
    {
        const bool selected = static_cast<std::size_t>(value) == i;
        if (ImGui::Selectable(names.names[i], selected))
        {
            value = static_cast<std::int32_t>(i);
            mChanged = true;
        }
    }
    ImGui::EndCombo();
}

void ImGuiFieldEditor::VisitList(const char* name, ListAccess& list)
{
    // The name alone is the ID, so the node stays open when the count in its label changes.
    if (!ImGui::TreeNode(name, "%s [%zu]", name, list.Size()))
        return;
    for (std::size_t i = 0; i < list.Size(); ++i)
    {
        // Elements may draw widgets with equal names; the index keeps their IDs apart.
        ImGui::PushID(static_cast<int>(i));
        list.VisitElement(*this, i);
        ImGui::PopID();
    }
    ImGui::TreePop();
}

// TreeNode pushes only when it returns true, so EndRecord may be called only after a true result.
bool ImGuiFieldEditor::BeginRecord(const char* name)
{
    return ImGui::TreeNode(name);
}

void ImGuiFieldEditor::EndRecord()
{
    ImGui::TreePop();
}

} // namespace Engine
