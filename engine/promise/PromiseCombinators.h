#pragma once

#include "engine/promise/Promise.h"
#include "engine/promise/detail/PromiseAll.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine
{

// Resolves once every promise has resolved (at once for an empty list);
// rejected with the first rejection, later outcomes are ignored.
Promise<> All(const std::vector<Promise<>>& promises);
inline Promise<> All(const Promise<>& first, const Promise<>& second)
{
    return All(std::vector<Promise<>>{first, second});
}

// The values, in the order of the list (not of arrival).
template <class T>
requires(!std::is_void_v<T>) Promise<std::vector<T>> All(const std::vector<Promise<T>>& promises)
{
    return Detail::AllOf(promises);
}

template <class A, class B>
requires(!std::is_void_v<A> && !std::is_void_v<B>) Promise<std::pair<A, B>> All(const Promise<A>& first,
                                                                                const Promise<B>& second)
{
    return Detail::AllOfPair(first, second);
}

using PromiseFactory = std::function<Promise<>()>;

// Runs the factories one after another: each is called when the promise of
// the previous one has resolved. A rejection (or a factory that throws)
// rejects the sequence and no later factory is called. An empty list
// resolves at once.
Promise<> Sequence(std::vector<PromiseFactory> factories);

} // namespace Engine
