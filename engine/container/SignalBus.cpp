/*
 * Stores one context's signal declarations, finds them along the chain of parent buses and ends
 * the subscriptions made through the bus. The header's templates call in here with a TypeId:
 * Subscribe and Fire look up through FindForUse, TryFire through Find, and both ways of firing ask
 * HasAudience before the event is invoked. A child raises its parent's count when built and lowers
 * it when destroyed, so children have to go first.
 */
#include "engine/container/SignalBus.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Engine
{

SignalBus::Declaration& SignalBus::Declaration::OptionalSubscriber()
{
    // Null after a refused duplicate, so DeclareSignal<T>().OptionalSubscriber() on a second
    // declaration leaves the first one's setting alone.
    if (mDeclaration != nullptr)
        mDeclaration->missingSubscriber = EMissingSubscriber::Ignore;
    return *this;
}

SignalBus::Declaration& SignalBus::Declaration::RequireSubscriber()
{
    if (mDeclaration != nullptr)
        mDeclaration->missingSubscriber = EMissingSubscriber::Error;
    return *this;
}

SignalBus::SignalBus(std::string name) : mName(std::move(name)) {}

SignalBus::SignalBus(std::string name, SignalBus& parent) : mName(std::move(name)), mParent(&parent)
{
    ++parent.mChildCount;
}

SignalBus::~SignalBus()
{
    VL_ASSERT(mChildCount == 0, "Signal bus '{}' destroyed while {} child bus(es) still refer to it", mName,
              mChildCount);
    // The event subscribed to may belong to an ancestor's declaration, which outlives this bus, so
    // each connection has to be ended by hand.
    for (Connection& connection : mSubscriptions)
        connection.Disconnect();
    if (mParent != nullptr)
        --mParent->mChildCount;
}

SignalBus::DeclarationBase* SignalBus::Declare(TypeId id, std::unique_ptr<DeclarationBase> declaration)
{
    // Inserts an empty slot first, so a duplicate is detected while `declaration` is still owned
    // here and its name can go into the message.
    auto [it, inserted] = mDeclarations.try_emplace(id, nullptr);
    if (!VL_VERIFY(inserted,
                   "Signal '{}' is declared twice on signal bus '{}': the second declaration is ignored",
                   declaration->typeName, mName))
        return nullptr;
    declaration->owner = this;
    it->second = std::move(declaration);
    return it->second.get();
}

SignalBus::DeclarationBase* SignalBus::Find(TypeId id) const
{
    for (const SignalBus* bus = this; bus != nullptr; bus = bus->mParent)
    {
        auto it = bus->mDeclarations.find(id);
        if (it != bus->mDeclarations.end())
            return it->second.get();
    }
    return nullptr;
}

SignalBus::DeclarationBase* SignalBus::FindForUse(TypeId id, std::string_view typeName,
                                                  std::string_view action) const
{
    DeclarationBase* declaration = Find(id);
    VL_VERIFY(
        declaration != nullptr,
        "Tried to {} signal '{}' on signal bus '{}', but it is not declared there or in a parent context "
        "(declare it with DeclareSignal<{}>() in the context that owns it)",
        action, typeName, mName, typeName);
    return declaration;
}

bool SignalBus::HasAudience(const DeclarationBase& declaration) const
{
    // Counts subscribers on the declaration itself, whichever bus they came through; the messages
    // below name the bus that fired.
    if (declaration.SubscriberCount() > 0)
        return true;
    switch (declaration.missingSubscriber)
    {
    case EMissingSubscriber::Ignore:
        break;
    case EMissingSubscriber::Warn:
        Log::WarningFrom("SignalBus", "Signal '{}' fired on signal bus '{}' has no subscriber",
                         declaration.typeName, mName);
        break;
    case EMissingSubscriber::Error:
        VL_VERIFY(false, "Signal '{}' fired on signal bus '{}' has no subscriber, but one is required",
                  declaration.typeName, mName);
        break;
    }
    return false;
}

void SignalBus::Track(const Connection& connection)
{
    // Drop ended subscriptions now and then so subscribe/unsubscribe churn
    // does not grow the list.
    if (mSubscriptions.size() >= mCompactAt)
    {
        std::erase_if(mSubscriptions, [](const Connection& c) { return !c.IsConnected(); });
        // If 10 of 16 entries have ended, 6 stay and the next sweep is again at 16; if all 16 are
        // live, it moves to 32, so a long live list is not rescanned on each call.
        mCompactAt = std::max<std::size_t>(16, mSubscriptions.size() * 2);
    }
    mSubscriptions.push_back(connection);
}

} // namespace Engine
