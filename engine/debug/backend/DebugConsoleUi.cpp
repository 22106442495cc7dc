// The console's Dear ImGui drawing; the rest of DebugConsole is in
// DebugConsole.cpp and makes no ImGui call.
#include "engine/debug/DebugConsole.h"
#include "engine/debug/backend/ImGuiFieldEditor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Engine
{
namespace
{
constexpr const char* cWindowTitle = "Debug Console";

// Draws one object and, if its node is open, its children by recursion; closed branches cost
// nothing further. A click on the row replaces the selection.
void DrawObjectNode(GameObject& object, Ref<GameObject>& selected)
{
    const auto& children = object.GetTransform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf still reports itself as open, but with NoTreePushOnOpen it pushes nothing. That is
    // why the TreePop below is reached only for nodes with children.
    if (children.empty())
        flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected.Get() == &object)
        flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.IsActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the ImGui ID, so siblings with equal names stay separate and a
    // renamed object keeps its open state.
    const bool open =
        ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.Name().c_str());
    if (!object.IsActiveInHierarchy())
        ImGui::PopStyleColor();
    // Asks about the item drawn last, so no other widget may come between the tree node and this
    // test.
    if (ImGui::IsItemClicked())
        selected = object.GetRef();
    if (open && !children.empty())
    {
        // Index loop: selecting never changes the hierarchy, but a copy per
        // node per frame would be wasted.
        for (std::size_t i = 0; i < children.size(); ++i)
            DrawObjectNode(children[i]->Owner(), selected);
        ImGui::TreePop();
    }
}
} // namespace

void DebugConsole::DrawUi()
{
    const std::uint64_t frame = mWorld.GetTime().FrameCount();
    // A gap in the frame numbers means the console was closed: last drawn in 10 and now 11 is no
    // gap, now 15 is one. The second test covers another draw within the same frame.
    const bool reopened = mLastDrawnFrame + 1 != frame && mLastDrawnFrame != frame;
    mLastDrawnFrame = frame;
    if (reopened)
    {
        // The console was closed: every shown value may be stale.
        mEnginePage->RefreshAll();
        for (const auto& page : mPages)
            page->RefreshAll();
    }

    // FirstUseEver applies only while ImGui has no stored placement for this window, so the user's
    // own position and size are kept.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + 8.0f, viewport->WorkPos.y + 96.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.8f, viewport->WorkSize.y * 0.55f),
                             ImGuiCond_FirstUseEver);
    // Begin returns false when the window is collapsed, yet End is still due. Leaving here also
    // keeps a requested tab pending until the window is expanded.
    if (!ImGui::Begin(cWindowTitle))
    {
        ImGui::End();
        return;
    }
    // ImGui keeps the selected tab itself; a request only overrides it once.
    const std::string requested = std::exchange(mRequestedTab, {});
    auto tabFlags = [&requested](const std::string& title)
    { return title == requested ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None; };
    if (ImGui::BeginTabBar("Pages"))
    {
        if (ImGui::BeginTabItem(mEnginePage->Title().c_str(), nullptr, tabFlags(mEnginePage->Title())))
        {
            DrawPage(*mEnginePage);
            ImGui::EndTabItem();
        }
        // The size is tested again on each pass, since drawing a page may change the list.
        for (std::size_t i = 0; i < mPages.size(); ++i)
        {
            // A page's action may add or remove pages: hold this one.
            std::shared_ptr<DebugPage> page = mPages[i];
            // The index keeps tabs with equal titles apart.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::BeginTabItem(page->Title().c_str(), nullptr, tabFlags(page->Title())))
            {
                DrawPage(*page);
                ImGui::EndTabItem();
            }
            ImGui::PopID();
        }
        if (ImGui::BeginTabItem("Frame times", nullptr, tabFlags("Frame times")))
        {
            DrawFrameTimes();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Hierarchy", nullptr, tabFlags("Hierarchy")))
        {
            DrawHierarchy();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

// Draws the rows from their stored readings and sends changes back by row name through Edit and
// Invoke. The widgets work on local copies, so a shown value changes only when the page reads it
// again.
void DebugConsole::DrawPage(DebugPage& page)
{
    // The frame-time and hierarchy tabs reset mOpenPage, so coming back from them to the same page
    // also reads it anew.
    if (mOpenPage != &page)
    {
        // Switching tabs shows values read now, not when the tab was last open.
        page.RefreshAll();
        mOpenPage = &page;
    }
    for (const std::string& category : page.Categories())
    {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        for (const DebugPage::Row* row : page.RowsOf(category))
        {
            // The registered name is unique within a page while labels may repeat: the layer page
            // shows the same layer name under several categories.
            ImGui::PushID(row->name.c_str());
            const char* label = row->Label().c_str();
            const DebugPropertyInfo& info = row->info;
            switch (row->kind)
            {
            case EDebugRowKind::Bool:
            {
                bool value = std::get<bool>(row->shown);
                if (row->IsReadOnly())
                    ImGui::LabelText(label, "%s", value ? "on" : "off");
                else if (ImGui::Checkbox(label, &value))
                    page.Edit(row->name, value);
                break;
            }
            case EDebugRowKind::Int:
            {
                int value = std::get<int>(row->shown);
                // A slider needs both ends. With one bound missing the input box is used, and Edit
                // applies the bound that exists.
                const bool ranged = info.min.has_value() && info.max.has_value();
                // An increment of 5 steps by 5, or by 50 with Ctrl held; the slider takes no step.
                const int step = info.increment > 0.0 ? static_cast<int>(info.increment) : 1;
                if (row->IsReadOnly())
                    ImGui::LabelText(label, "%d", value);
                else if (ranged ? ImGui::SliderInt(label, &value, static_cast<int>(*info.min),
                                                   static_cast<int>(*info.max))
                                : ImGui::InputInt(label, &value, step, step * 10))
                    page.Edit(row->name, value);
                break;
            }
            case EDebugRowKind::Float:
            {
                float value = std::get<float>(row->shown);
                const float speed = info.increment > 0.0 ? static_cast<float>(info.increment) : 0.01f;
                // Without a range both ends are 0, which DragFloat takes as no limit.
                const float lo = info.min ? static_cast<float>(*info.min) : 0.0f;
                const float hi = info.max ? static_cast<float>(*info.max) : 0.0f;
                if (row->IsReadOnly())
                    ImGui::LabelText(label, "%.3f", static_cast<double>(value));
                else if (ImGui::DragFloat(label, &value, speed, lo, hi))
                    page.Edit(row->name, value);
                break;
            }
            case EDebugRowKind::Action:
                // Invoke catches the action's std::exception, so the PopID and End calls that
                // follow still run and ImGui's stacks stay balanced.
                if (ImGui::Button(label))
                    page.Invoke(row->name);
                break;
            }
            ImGui::PopID();
        }
    }
}

void DebugConsole::DrawFrameTimes()
{
    mOpenPage = nullptr;
    const std::vector<float> samples = mFrameTimes.Ordered();
    const float p95 = mFrameTimes.Percentile(0.95f);
    const std::string overlay = fmt::format("{:.2f} ms", mFrameTimes.Latest());
    // Scale to twice the 95th percentile so one hitch does not flatten the rest.
    const float top = std::max(p95 * 2.0f, 1.0f);
    // A 95th percentile of 16 ms puts the top at 32 ms, and the floor of 1 ms keeps the scale
    // usable with no samples. The ## prefix hides the label, and the negative width stretches the
    // graph to the right edge.
    ImGui::PlotLines("##frames", samples.data(), static_cast<int>(samples.size()), 0, overlay.c_str(), 0.0f,
                     top, ImVec2(-1.0f, 110.0f));
    ImGui::Text("median %.2f ms   p95 %.2f ms   max %.2f ms", static_cast<double>(mFrameTimes.Median()),
                static_cast<double>(p95), static_cast<double>(mFrameTimes.Max()));
    const float median = mFrameTimes.Median();
    // A median of 20 ms gives 1000 / 20 = 50 fps; an empty history has median 0 and shows 0
    // instead of dividing by it.
    ImGui::Text("%.0f fps (median), %zu frames kept", median > 0.0f ? 1000.0 / median : 0.0,
                mFrameTimes.Size());
}

void DebugConsole::DrawHierarchy()
{
    mOpenPage = nullptr;
    const float treeHeight = ImGui::GetContentRegionAvail().y * 0.45f;
    if (ImGui::BeginChild("Tree", ImVec2(0.0f, treeHeight), true))
    {
        const std::vector<GameObject*> roots = mWorld.Roots();
        for (GameObject* root : roots)
            DrawObjectNode(*root, mSelected);
    }
    // EndChild is due whatever BeginChild returned, unlike EndTabItem, which belongs only to a tab
    // that returned true.
    ImGui::EndChild();
    if (ImGui::BeginChild("Inspector", ImVec2(0.0f, 0.0f), true))
        DrawInspector();
    ImGui::EndChild();
}

// Works on the live object without a DebugPage: values are fetched each frame, so nothing needs
// refreshing, and setters run only in a frame where a widget reports a change.
void DebugConsole::DrawInspector()
{
    GameObject* object = mSelected.Get();
    if (object == nullptr)
    {
        ImGui::TextDisabled("Select an object above.");
        return;
    }
    bool active = object->ActiveSelf();
    if (ImGui::Checkbox("##active", &active))
        object->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s", object->Name().c_str());
    const std::string& layer = LayerTable::Project().LayerToName(object->Layer());
    ImGui::TextDisabled("layer %s   tag %s", layer.empty() ? "?" : layer.c_str(), object->Tag().c_str());

    Transform& transform = object->GetTransform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen))
    {
        glm::vec3 position = transform.LocalPosition();
        // The widget reads and writes three floats starting at x, relying on the vector's
        // components lying next to each other.
        if (ImGui::DragFloat3("position", &position.x, 0.01f))
            transform.SetLocalPosition(position);
        glm::vec3 euler = transform.LocalEulerAngles();
        if (ImGui::DragFloat3("rotation", &euler.x, 0.5f))
            transform.SetLocalEulerAngles(euler);
        glm::vec3 scale = transform.LocalScale();
        if (ImGui::DragFloat3("scale", &scale.x, 0.01f))
            transform.SetLocalScale(scale);
    }
    for (const auto& component : object->Components())
    {
        // Keyed by address, because two components of one type would otherwise share the header's
        // ID, and the "##enabled" boxes would share theirs.
        ImGui::PushID(component.get());
        // AllowItemOverlap lets the checkbox drawn on top of the header receive its own clicks.
        const bool open = ImGui::CollapsingHeader(
            component->TypeName(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
        // A checkbox is one frame height wide, so this offset sets it against the right end of the
        // header.
        ImGui::SameLine(ImGui::GetContentRegionMax().x - ImGui::GetFrameHeight());
        bool enabled = component->IsEnabled();
        if (ImGui::Checkbox("##enabled", &enabled))
            component->SetEnabled(enabled);
        if (open)
        {
            ImGuiFieldEditor editor;
            // The component hands its fields to the editor, which draws them and writes edits
            // straight into them.
            component->Reflect(editor);
        }
        ImGui::PopID();
    }
}

} // namespace Engine
