/*
 * Stores a page's rows and moves values between the owner's typed callbacks and one shared
 * variant. The typed registrations wrap their getters and setters so that a row deals only in
 * Value, and Add takes a first reading before it stores the row. Edit converts the incoming value,
 * calls the setter and reads the row back, so the console shows what the getter reports and not
 * what was typed. Callbacks that throw a std::exception are logged here, and the caller carries
 * on.
 */
#include "engine/debug/DebugPage.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine
{
namespace
{
// Casts whichever alternative the variant holds, so a value of another kind is accepted: an int 3
// becomes 3.0f, and a non-zero number becomes true.
template <class T>
T As(const DebugPage::Value& value)
{
    return std::visit([](auto v) { return static_cast<T>(v); }, value);
}

// Either bound may be missing. The maximum is applied last and wins when the two conflict: with
// min 10 and max 5, a 7 is raised to 10 and then lowered to 5.
double Clamp(double value, const DebugPropertyInfo& info)
{
    if (info.min && value < *info.min)
        value = *info.min;
    if (info.max && value > *info.max)
        value = *info.max;
    return value;
}
} // namespace

DebugPage::DebugPage(std::string title) : mTitle(std::move(title)) {}

void DebugPage::Add(Row row)
{
    if (!VL_VERIFY(Find(row.name) == nullptr, "Debug page \"{}\" already has a row named \"{}\"", mTitle,
                   row.name))
        return;
    row.order = mRows.size();
    // When this first reading throws, the row is still added and shows the default its typed
    // registration gave it.
    Read(row);
    mRows.push_back(std::move(row));
}

void DebugPage::AddBool(std::string category, std::string name, std::function<bool()> get,
                        std::function<void(bool)> set, DebugPropertyInfo info)
{
    Row row{std::move(category), std::move(name), EDebugRowKind::Bool, std::move(info), {}, {}, {}, false};
    row.get = [get = std::move(get)] { return Value(get()); };
    // An empty setter must stay unwrapped: an empty row.set is what marks the row read-only, and a
    // wrapper around nothing would make it look editable.
    if (set)
        row.set = [set = std::move(set)](const Value& v) { set(As<bool>(v)); };
    Add(std::move(row));
}

void DebugPage::AddInt(std::string category, std::string name, std::function<int()> get,
                       std::function<void(int)> set, DebugPropertyInfo info)
{
    // The final 0 puts the int alternative into the shown value. A default Value holds a bool, and
    // the console's std::get<int> would throw if the first reading had failed.
    Row row{std::move(category), std::move(name), EDebugRowKind::Int, std::move(info), {}, {}, {}, 0};
    row.get = [get = std::move(get)] { return Value(get()); };
    if (set)
        row.set = [set = std::move(set)](const Value& v) { set(As<int>(v)); };
    Add(std::move(row));
}

void DebugPage::AddFloat(std::string category, std::string name, std::function<float()> get,
                         std::function<void(float)> set, DebugPropertyInfo info)
{
    Row row{std::move(category), std::move(name), EDebugRowKind::Float, std::move(info), {}, {}, {}, 0.0f};
    row.get = [get = std::move(get)] { return Value(get()); };
    if (set)
        row.set = [set = std::move(set)](const Value& v) { set(As<float>(v)); };
    Add(std::move(row));
}

void DebugPage::AddAction(std::string category, std::string name, std::function<void()> action,
                          DebugPropertyInfo info)
{
    Row row{std::move(category), std::move(name), EDebugRowKind::Action, std::move(info), {}, {}, {}, false};
    row.action = std::move(action);
    Add(std::move(row));
}

std::vector<std::string> DebugPage::Categories() const
{
    std::vector<std::string> categories;
    for (const Row& row : mRows)
        if (std::find(categories.begin(), categories.end(), row.category) == categories.end())
            categories.push_back(row.category);
    return categories;
}

// The pointers lead into mRows, so they hold only until another row is added.
std::vector<const DebugPage::Row*> DebugPage::RowsOf(std::string_view category) const
{
    std::vector<const Row*> rows;
    for (const Row& row : mRows)
        if (row.category == category)
            rows.push_back(&row);
    // The sort must be stable to keep registration order among equal priorities: A, B, C with 0,
    // -1, 0 come out as B, A, C.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* a, const Row* b) { return a->info.sortPriority < b->info.sortPriority; });
    return rows;
}

const DebugPage::Row* DebugPage::Find(std::string_view name) const
{
    for (const Row& row : mRows)
        if (row.name == name)
            return &row;
    return nullptr;
}

DebugPage::Row* DebugPage::FindRow(std::string_view name)
{
    return const_cast<Row*>(std::as_const(*this).Find(name));
}

void DebugPage::Read(Row& row)
{
    if (!row.get)
        return;
    try
    {
        row.shown = row.get();
    }
    catch (const std::exception& error)
    {
        // The target may be missing (no level loaded): keep the last value.
        Log::Warning("[DebugPage] reading \"{}\" failed: {}", row.name, error.what());
    }
}

bool DebugPage::Refresh(std::string_view name)
{
    Row* row = FindRow(name);
    if (row == nullptr)
        return false;
    Read(*row);
    return true;
}

void DebugPage::RefreshAll()
{
    for (Row& row : mRows)
        Read(row);
}

bool DebugPage::Edit(std::string_view name, const Value& value)
{
    Row* row = FindRow(name);
    if (row == nullptr || row->kind == EDebugRowKind::Action || !row->set)
        return false;
    Value converted;
    // "nan" typed into a field is no value at all; the comparisons of the
    // range would let it through to the setter.
    if (row->kind != EDebugRowKind::Bool && std::isnan(As<double>(value)))
    {
        Log::Warning("[DebugPage] \"{}\" refused a value that is not a number", row->name);
        return false;
    }
    switch (row->kind)
    {
    case EDebugRowKind::Bool:
        converted = As<bool>(value);
        break;
    case EDebugRowKind::Int:
    {
        // Rounding a number past the int range is undefined: hold it at the ends first.
        const double clamped = std::clamp(Clamp(As<double>(value), row->info),
                                          static_cast<double>(std::numeric_limits<int>::min()),
                                          static_cast<double>(std::numeric_limits<int>::max()));
        // Halves round away from zero, so 2.5 becomes 3 where a plain cast would give 2.
        converted = static_cast<int>(std::lround(clamped));
        break;
    }
    case EDebugRowKind::Float:
        converted = static_cast<float>(Clamp(As<double>(value), row->info));
        break;
    case EDebugRowKind::Action:
        return false;
    }
    try
    {
        row->set(converted);
    }
    catch (const std::exception& error)
    {
        Log::Error("[DebugPage] setting \"{}\" failed: {}", row->name, error.what());
    }
    // Read back even after the setter threw, so the row returns to the target's real value. If a
    // setter caps 50 at 10, the row shows 10.
    Read(*row);
    return true;
}

// True means the action was started, even if it threw.
bool DebugPage::Invoke(std::string_view name)
{
    Row* row = FindRow(name);
    if (row == nullptr || row->kind != EDebugRowKind::Action || !row->action)
        return false;
    try
    {
        row->action();
    }
    catch (const std::exception& error)
    {
        Log::Error("[DebugPage] \"{}\" failed: {}", row->name, error.what());
    }
    return true;
}

} // namespace Engine
