#pragma once

#include "engine/scene/FieldVisitor.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

// Plain records (anything with a Reflect(FieldVisitor&) member) to and from
// JSON text, in the format scene files use for fields. For save data and
// small documents that are not scene content: references and assets are
// not resolved.
class RecordJson
{
public:
    using Reflect = std::function<void(FieldVisitor&)>;

    static std::string Write(const Reflect& reflect);
    // False with `error` set ("$.array[2]: expected a number, got a string")
    // when the text does not parse or does not fit the record; the record
    // may then be partly filled.
    static bool Read(std::string_view text, const Reflect& reflect, std::string& error);

    template <class T>
    static std::string Write(T& record)
    {
        return Write([&](FieldVisitor& visitor) { record.Reflect(visitor); });
    }
    template <class T>
    static bool Read(std::string_view text, T& record, std::string& error)
    {
        return Read(
            text, [&](FieldVisitor& visitor) { record.Reflect(visitor); }, error);
    }
};

} // namespace Engine
