#pragma once

#include "engine/container/TypeId.h"
#include "engine/container/TypeName.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine
{

// What firing a declared signal that has no subscriber does.
enum class EMissingSubscriber
{
    Warn,   // the default: a warning in the log, the game goes on
    Ignore, // OptionalSubscriber(): nobody listening is normal
    Error,  // RequireSubscriber(): reported as a programming error
};

// The signal bus of one context (the main scene, a level, a character).
// Signals are plain structs, keyed by type, never by string. A signal must
// be declared before it is subscribed or fired.
//
// Buses form a tree that follows the contexts: a child bus sees every
// declaration of its ancestors. A signal belongs to the nearest bus that
// declares it, and subscribing or firing it through any bus below routes to
// that declaration: a level object subscribing to a signal declared in the
// main context is called when the main context fires it, and a level firing
// it reaches the main context's subscribers. A child may declare the same
// signal again; below it, that declaration hides the ancestor's.
//
// Delivery is synchronous, in subscription order. Handlers may subscribe
// (called from the next fire on) and unsubscribe anything, themselves
// included, while a signal is being delivered. A handler that fires the same
// signal again supersedes the delivery it is in (see Event). Subscriptions made through a
// bus end when that bus is destroyed, so a level's objects are never called
// after its context is gone. Main thread only.
class SignalBus
{
    struct DeclarationBase;

public:
    // Returned by DeclareSignal to set how a signal without subscribers is
    // treated: bus.DeclareSignal<CurrencyAwardedSignal>().OptionalSubscriber();
    class Declaration
    {
    public:
        Declaration& OptionalSubscriber();
        Declaration& RequireSubscriber();

    private:
        friend class SignalBus;
        explicit Declaration(DeclarationBase* declaration) : mDeclaration(declaration) {}
        DeclarationBase* mDeclaration;
    };

    // `name` names the bus in messages (use the context's name).
    explicit SignalBus(std::string name);
    // The parent must outlive the child (contexts are destroyed child first).
    SignalBus(std::string name, SignalBus& parent);
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    const std::string& Name() const { return mName; }
    SignalBus* Parent() const { return mParent; }

    // Declaring a signal twice on the same bus is reported and ignored.
    template <class T>
    Declaration DeclareSignal()
    {
        CheckSignalType<T>();
        return Declaration(Declare(TypeId::Of<T>(), std::make_unique<DeclarationOf<T>>(TypeName<T>())));
    }

    // Declared here or on an ancestor.
    template <class T>
    bool IsDeclared() const
    {
        return Find(TypeId::Of<T>()) != nullptr;
    }

    // The handler takes the signal (const T&) or nothing. Subscribing to an
    // undeclared signal is reported and refused (the connection is empty).
    template <class T, class Handler>
    [[nodiscard]] Connection Subscribe(Handler handler)
    {
        CheckSignalType<T>();
        static_assert(std::is_invocable_v<Handler&, const T&> || std::is_invocable_v<Handler&>,
                      "a signal handler takes the signal (const T&) or nothing");
        auto* declaration =
            static_cast<DeclarationOf<T>*>(FindForUse(TypeId::Of<T>(), TypeName<T>(), "subscribe to"));
        if (declaration == nullptr)
            return {};
        Connection connection;
        if constexpr (std::is_invocable_v<Handler&, const T&>)
            connection = declaration->event.Subscribe(std::move(handler));
        else
            connection =
                declaration->event.Subscribe([handler = std::move(handler)](const T&) mutable { handler(); });
        Track(connection);
        return connection;
    }

    // The same as connection.Disconnect(); safe inside a handler and for a
    // connection that has already ended.
    void Unsubscribe(Connection& connection) { connection.Disconnect(); }

    // Strict: firing an undeclared signal is reported as an error naming the
    // signal and this bus, and nothing is delivered.
    template <class T>
    void Fire(const T& signal)
    {
        CheckSignalType<T>();
        if (auto* declaration =
                static_cast<DeclarationOf<T>*>(FindForUse(TypeId::Of<T>(), TypeName<T>(), "fire")))
            Deliver(*declaration, signal);
    }

    // Tolerant: an undeclared signal is silently dropped. Returns whether the
    // signal was declared.
    template <class T>
    bool TryFire(const T& signal)
    {
        CheckSignalType<T>();
        auto* declaration = static_cast<DeclarationOf<T>*>(Find(TypeId::Of<T>()));
        if (declaration == nullptr)
            return false;
        Deliver(*declaration, signal);
        return true;
    }

private:
    struct DeclarationBase
    {
        explicit DeclarationBase(std::string_view name) : typeName(name) {}
        virtual ~DeclarationBase() = default;
        virtual std::size_t SubscriberCount() const = 0;

        std::string_view typeName;
        EMissingSubscriber missingSubscriber = EMissingSubscriber::Warn;
        const SignalBus* owner = nullptr;
    };

    template <class T>
    struct DeclarationOf final : DeclarationBase
    {
        using DeclarationBase::DeclarationBase;
        std::size_t SubscriberCount() const override { return event.SubscriberCount(); }
        Event<const T&> event;
    };

    template <class T>
    static constexpr void CheckSignalType()
    {
        static_assert(std::is_class_v<T> && !std::is_const_v<T> && !std::is_volatile_v<T>,
                      "a signal is a plain struct type");
    }

    template <class T>
    void Deliver(DeclarationOf<T>& declaration, const T& signal)
    {
        if (HasAudience(declaration))
            declaration.event.Invoke(signal);
    }

    DeclarationBase* Declare(TypeId id, std::unique_ptr<DeclarationBase> declaration);
    DeclarationBase* Find(TypeId id) const;
    DeclarationBase* FindForUse(TypeId id, std::string_view typeName, std::string_view action) const;
    bool HasAudience(const DeclarationBase& declaration) const;
    void Track(const Connection& connection);

    std::string mName;
    SignalBus* mParent = nullptr;
    int mChildCount = 0;
    std::unordered_map<TypeId, std::unique_ptr<DeclarationBase>> mDeclarations;
    // Every subscription made through this bus, ended with it.
    std::vector<Connection> mSubscriptions;
    std::size_t mCompactAt = 16;
};

} // namespace Engine
