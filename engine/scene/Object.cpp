#include "engine/scene/Object.h"

#include <vector>

namespace Engine
{
namespace
{
// One table for the whole process, so a handle never needs a pointer to the
// world that made it, and a handle kept in static state across scene reloads
// or world teardown simply reads as gone. Slots are reused with a bumped
// generation; index 0 is never handed out.
struct Slot
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table
{
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeList;
};

Table& GetTable()
{
    static Table table;
    return table;
}
} // namespace

Object::Object()
{
    Table& table = GetTable();
    std::uint32_t index;
    if (!table.freeList.empty())
    {
        index = table.freeList.back();
        table.freeList.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[index].object = this;
    mId = {index, table.slots[index].generation};
}

Object::~Object()
{
    Table& table = GetTable();
    Slot& slot = table.slots[mId.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) // wrapped: never reuse a generation a stale handle might hold
        slot.generation = 1;
    table.freeList.push_back(mId.index);
}

Object* Object::Resolve(ObjectId id)
{
    if (id.index == 0)
        return nullptr;
    Table& table = GetTable();
    if (id.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount()
{
    const Table& table = GetTable();
    // Slot 0 is never handed out.
    return table.slots.size() - 1 - table.freeList.size();
}

} // namespace Engine
