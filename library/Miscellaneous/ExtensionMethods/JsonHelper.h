#pragma once

#include "engine/scenes/RecordJson.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::JsonHelper
{

// A bare JSON array read or written with the record serialiser, which only
// handles objects: the array travels as the member "array" of a wrapper.
// Elements are anything a record field may be (numbers, strings, vectors,
// records with Reflect).
template <class T>
struct Wrapper
{
    std::vector<T> array;
    void Reflect(Engine::FieldVisitor& visitor) { Engine::Field(visitor, "array", array); }
};

// Text that does not parse, or whose elements do not fit T. An error rather
// than an empty list: a corrupt file must not read as "no entries".
class JsonHelperError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// {"array":[...]}: the wrapper object, not the bare array.
template <class T>
std::string arrayToJson(std::vector<T> array)
{
    Wrapper<T> wrapper{std::move(array)};
    return Engine::RecordJson::Write(wrapper);
}

// `json` is a bare array ("[1, 2]"). Wrapped as `{ "array": <json>}` and read
// strictly, so text that closes the array early and adds members of its own
// is refused like any other misfit.
template <class T>
std::vector<T> getJsonArray(std::string_view json)
{
    std::string wrapped = "{ \"array\": ";
    wrapped += json;
    wrapped += "}";
    Wrapper<T> wrapper;
    std::string error;
    if (!Engine::RecordJson::Read(wrapped, wrapper, error))
        throw JsonHelperError("Not a JSON array of the expected elements: " + error);
    return std::move(wrapper.array);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::JsonHelper
