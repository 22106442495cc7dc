#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Engine::Nrbf
{

// The outcome of decoding outside data: a value, or a message saying what was
// wrong with the input. Decoding never throws; callers must look at the
// result, which is why it is [[nodiscard]].
template <class T>
class [[nodiscard]] Result
{
public:
    static Result Ok(T value)
    {
        Result result;
        result.mValue.emplace(std::move(value));
        return result;
    }

    static Result Fail(std::string message)
    {
        Result result;
        result.mError = std::move(message);
        return result;
    }

    bool IsOk() const { return mValue.has_value(); }
    explicit operator bool() const { return IsOk(); }

    // Only valid when IsOk().
    const T& Value() const& { return *mValue; }
    T& Value() & { return *mValue; }
    T&& Value() && { return std::move(*mValue); }

    // Empty when IsOk().
    const std::string& Error() const { return mError; }

private:
    Result() = default;

    std::optional<T> mValue;
    std::string mError;
};

} // namespace Engine::Nrbf
