#pragma once

#include "engine/core/Event.h"
#include "engine/debug/DebugPropertyInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine
{

enum class EDebugRowKind
{
    Bool,
    Int,
    Float,
    Action,
};

// One page of the debug console: an options object's properties (switches,
// whole and real numbers) and parameterless actions, grouped by category.
// C++ has no reflection, so the options object registers each member once,
// with a getter and (for editable ones) a setter:
//
//   page.AddInt("Data Model", "Currency", [this] { return Model().Currency(); },
//               [this](int v) { Model().SetCurrency(v); });
//   page.AddAction("Data", "ClearAllData", [this] { ClearAllData(); });
//
// The console shows the value it read last. It reads every row when the
// page is opened and after its own edits; a value that changes behind the
// console's back is re-read when the page raises PropertyChanged with that
// row's name (OnPropertyChanged), as the options objects of the game do for
// the level counters. Main thread only.
class DebugPage
{
public:
    using Value = std::variant<bool, int, float>;

    struct Row
    {
        std::string category;
        std::string name;
        EDebugRowKind kind = EDebugRowKind::Action;
        DebugPropertyInfo info;
        std::function<Value()> get;
        std::function<void(const Value&)> set; // empty: read-only
        std::function<void()> action;
        Value shown;
        std::size_t order = 0;

        const std::string& Label() const { return info.displayName.empty() ? name : info.displayName; }
        bool IsReadOnly() const { return kind != EDebugRowKind::Action && !set; }
    };

    explicit DebugPage(std::string title);
    virtual ~DebugPage() = default;
    DebugPage(const DebugPage&) = delete;
    DebugPage& operator=(const DebugPage&) = delete;

    const std::string& Title() const { return mTitle; }

    // A setter left empty makes the row read-only. A name may be used once
    // per page (a second registration is reported and ignored).
    void AddBool(std::string category, std::string name, std::function<bool()> get,
                 std::function<void(bool)> set = {}, DebugPropertyInfo info = {});
    void AddInt(std::string category, std::string name, std::function<int()> get,
                std::function<void(int)> set = {}, DebugPropertyInfo info = {});
    void AddFloat(std::string category, std::string name, std::function<float()> get,
                  std::function<void(float)> set = {}, DebugPropertyInfo info = {});
    void AddAction(std::string category, std::string name, std::function<void()> action,
                   DebugPropertyInfo info = {});

    // Raised by the options object with the name of a property whose value
    // changed; the console re-reads that row.
    Event<std::string_view> PropertyChanged;
    void OnPropertyChanged(std::string_view name) { PropertyChanged.Invoke(name); }

    // The console's side.
    // Categories in the order of their first row.
    std::vector<std::string> Categories() const;
    // Rows of one category in display order.
    std::vector<const Row*> RowsOf(std::string_view category) const;
    const Row* Find(std::string_view name) const;
    std::size_t RowCount() const { return mRows.size(); }

    // Re-reads one row's shown value (false when there is no such row).
    bool Refresh(std::string_view name);
    void RefreshAll();
    // An edit from the console: the value is converted to the row's kind,
    // kept within its range, handed to the setter, then read back. False
    // (and nothing called) for unknown, read-only or action rows.
    bool Edit(std::string_view name, const Value& value);
    // Runs an action row. An exception thrown by the action is logged and
    // goes no further: a debug button must not take the game down.
    bool Invoke(std::string_view name);

private:
    Row* FindRow(std::string_view name);
    void Add(Row row);
    static void Read(Row& row);

    std::string mTitle;
    std::vector<Row> mRows;
};

} // namespace Engine
