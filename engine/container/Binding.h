#pragma once

#include "engine/core/TypeId.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Container;

enum class EScope
{
    // One instance per context, shared by every binding of the same
    // implementation in that context.
    Single,
    // A new instance for every injection or resolve.
    Transient,
    // One instance for this one registration.
    Cached,
};

// A service as the container holds it: plain objects by shared ownership
// (`shared` points at the implementation), scene components by handle.
struct Instance
{
    std::shared_ptr<void> shared;
    ObjectId object;

    bool IsEmpty() const { return !shared && object.IsNone(); }
};

// One registration. Built by BindingBuilder, owned by its Container.
struct Binding
{
    using Provider = std::function<Instance(Container& owner, Container& requester)>;
    // Turns the implementation pointer into a pointer to one contract (the
    // two differ under multiple inheritance).
    using Adjust = std::shared_ptr<void> (*)(const std::shared_ptr<void>& implementation);

    std::string description; // "IFoo, Foo (id \"x\")" for messages
    std::vector<TypeId> contracts;
    std::unordered_map<TypeId, Adjust> adjust;
    std::string id;
    TypeId implementation = TypeId::Of<void>();
    bool implementationIsComponent = false;
    Provider provider;
    EScope scope = EScope::Transient;
    bool eager = false;
    bool copyIntoSubContainers = false;

    Instance cached;
    bool resolving = false;
};

} // namespace Engine
