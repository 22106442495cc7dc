#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

namespace Detail
{
// What a connection needs to reach its event, whatever the event's arguments.
class EventCore
{
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};
} // namespace Detail

// A subscription. Copyable and cheap; it does not keep the event alive, and
// disconnecting after the event is gone is a harmless no-op.
class Connection
{
public:
    Connection() = default;
    Connection(std::weak_ptr<Detail::EventCore> core, std::uint64_t id) : mCore(std::move(core)), mId(id) {}

    void Disconnect()
    {
        if (auto core = mCore.lock())
            core->Remove(mId);
        mCore.reset();
    }

    bool IsConnected() const
    {
        auto core = mCore.lock();
        return core && core->Contains(mId);
    }

private:
    std::weak_ptr<Detail::EventCore> mCore;
    std::uint64_t mId = 0;
};

// Disconnects when it dies: hold one per subscription in the subscriber so a
// destroyed subscriber is never called.
class ScopedConnection
{
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : mConnection(std::move(connection)) {}
    // A copy of an owner does not inherit its subscriptions: copying gives an
    // empty connection (components are copied on instantiate).
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection& other)
    {
        if (this != &other)
            Disconnect();
        return *this;
    }
    ScopedConnection(ScopedConnection&& other) noexcept : mConnection(std::exchange(other.mConnection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other)
        {
            mConnection.Disconnect();
            mConnection = std::exchange(other.mConnection, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection connection)
    {
        mConnection.Disconnect();
        mConnection = std::move(connection);
        return *this;
    }
    ~ScopedConnection() { mConnection.Disconnect(); }

    void Disconnect() { mConnection.Disconnect(); }
    bool IsConnected() const { return mConnection.IsConnected(); }

private:
    Connection mConnection;
};

// A typed multicast event, the C# `event` of the game code. Handlers run
// synchronously in subscription order. While it is being raised, handlers
// may subscribe (called from the next raise on) and unsubscribe anything,
// themselves included (not called again, even later in the same raise).
// A handler that raises the same event again supersedes the raise it is in:
// the nested raise reaches every subscriber, and the outer one stops there,
// so the last arguments each subscriber sees are the newest. An exception
// from a handler ends the raise and leaves Invoke.
template <class... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : mCore(std::make_shared<Core>()) {}
    // An event belongs to its owner; copying an owner does not copy its
    // subscribers.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard]] Connection Subscribe(Handler handler)
    {
        const std::uint64_t id = ++mCore->nextId;
        mCore->slots.push_back({id, std::move(handler)});
        return Connection(mCore, id);
    }

    void Invoke(Args... args)
    {
        // Keep the core alive: a handler may destroy the event's owner.
        std::shared_ptr<Core> core = mCore;
        const std::size_t count = core->slots.size();
        const std::uint64_t raise = ++core->raiseSerial;
        RaiseGuard guard{*core};
        for (std::size_t i = 0; i < count && i < core->slots.size(); ++i)
        {
            if (core->slots[i].handler)
            {
                // Copy: the handler may unsubscribe itself while running.
                Handler handler = core->slots[i].handler;
                handler(args...);
                // A handler raised this event again (a subscriber corrected
                // the value): that raise reached everyone with the newer
                // arguments, so the rest must not get the superseded ones.
                if (core->raiseSerial != raise)
                    break;
            }
        }
    }

    void Clear()
    {
        for (auto& slot : mCore->slots)
            slot.handler = nullptr;
        mCore->needsCompaction = true;
        if (mCore->raising == 0)
            mCore->Compact();
    }

    // True while a raise of this event is under way (a handler asking).
    bool IsRaising() const { return mCore->raising > 0; }

    std::size_t SubscriberCount() const
    {
        std::size_t n = 0;
        for (auto& slot : mCore->slots)
            n += slot.handler ? 1 : 0;
        return n;
    }

private:
    struct Slot
    {
        std::uint64_t id;
        Handler handler;
    };

    struct Core : Detail::EventCore
    {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        std::uint64_t raiseSerial = 0;
        int raising = 0;
        bool needsCompaction = false;

        void Remove(std::uint64_t id) override
        {
            for (auto& slot : slots)
            {
                if (slot.id == id)
                {
                    slot.handler = nullptr;
                    needsCompaction = true;
                }
            }
            if (raising == 0)
                Compact();
        }

        bool Contains(std::uint64_t id) const override
        {
            for (auto& slot : slots)
                if (slot.id == id && slot.handler)
                    return true;
            return false;
        }

        void Compact()
        {
            std::erase_if(slots, [](const Slot& slot) { return !slot.handler; });
            needsCompaction = false;
        }
    };

    // Ends a raise however it ends, a throwing handler included, so removals
    // made meanwhile are still compacted.
    struct RaiseGuard
    {
        explicit RaiseGuard(Core& core) : core(core) { ++core.raising; }
        ~RaiseGuard()
        {
            if (--core.raising == 0 && core.needsCompaction)
                core.Compact();
        }
        RaiseGuard(const RaiseGuard&) = delete;
        RaiseGuard& operator=(const RaiseGuard&) = delete;
        Core& core;
    };

    std::shared_ptr<Core> mCore;
};

} // namespace Engine
