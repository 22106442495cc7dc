#pragma once

#include "engine/scene/Component.h"

namespace Engine
{

class Container;

// A component that gives its object's subtree a dependency context of its
// own (a character's, a screen's). Every component on the object and below
// it is injected from that context instead of the one that created it; the
// context is a child of the context that injects the object itself and is
// destroyed with the component.
class ObjectContext : public Component
{
public:
    ObjectContext();
    ObjectContext(const ObjectContext& other);
    ~ObjectContext() override;

    // The subtree's context, built on first need as a child of `outer`
    // (later calls return the one already built).
    virtual Container& ContextFor(Container& outer) = 0;
    // Null until built, and again once destroyed.
    virtual Container* Context() const = 0;

    // Live object contexts: when there are none, injection skips the walk up
    // the hierarchy that looks for them.
    static int LiveCount();
};

} // namespace Engine
