#pragma once

#include <utility>

namespace Engine
{

// State a component builds at run time (handles into a facility, caches,
// timers) and that a copy must not inherit. Copying gives the initial value
// again, so the component's default copy carries exactly its authored fields
// and nobody has to list them in a copy constructor. The initial value is
// T{} or, for scalars, the constants given: RuntimeOnly<int, -1>.
template <class T, auto... cInitial>
class RuntimeOnly
{
public:
    RuntimeOnly() : mValue(Initial()) {}
    RuntimeOnly(T value) : mValue(std::move(value)) {}
    RuntimeOnly(const RuntimeOnly&) : mValue(Initial()) {}
    RuntimeOnly(RuntimeOnly&&) = default;
    RuntimeOnly& operator=(const RuntimeOnly& other)
    {
        if (this != &other)
            mValue = Initial();
        return *this;
    }
    RuntimeOnly& operator=(RuntimeOnly&&) = default;

    T& operator*() { return mValue; }
    const T& operator*() const { return mValue; }
    T* operator->() { return &mValue; }
    const T* operator->() const { return &mValue; }
    template <class I>
    decltype(auto) operator[](I&& index)
    {
        return mValue[std::forward<I>(index)];
    }
    template <class I>
    decltype(auto) operator[](I&& index) const
    {
        return mValue[std::forward<I>(index)];
    }
    T& Get() { return mValue; }
    const T& Get() const { return mValue; }
    operator T&() { return mValue; }
    operator const T&() const { return mValue; }

    void Reset() { mValue = Initial(); }

    static T Initial()
    {
        if constexpr (sizeof...(cInitial) == 0)
            return T{};
        else
            return T{cInitial...};
    }

private:
    T mValue;
};

} // namespace Engine
