#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::Nrbf
{

// The "HashSize" a .NET Dictionary stores after `count` single Adds to a new
// instance: writers that must match the formatter's bytes need it, readers
// ignore it.
std::int32_t DictionaryHashSize(std::size_t count);

} // namespace Engine::Nrbf
