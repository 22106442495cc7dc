#pragma once

namespace Engine
{

// Promise<> is the value-less promise (Promise<void>).
template <class T = void>
class Promise;

class PromiseError;

} // namespace Engine
