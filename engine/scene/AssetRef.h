#pragma once

#include "engine/core/TypeId.h"

#include <memory>
#include <string>

namespace Engine
{

// A reference to a shared resource by its path below assets/ ("Audio/hit",
// "Templates/Gem"). Loaders fill in the resource; copies share it.
class AssetRefBase
{
public:
    virtual ~AssetRefBase() = default;
    virtual TypeId Type() const = 0;

    const std::string& Path() const { return mPath; }
    bool IsSet() const { return static_cast<bool>(mResource); }
    void Assign(std::string path, std::shared_ptr<void> resource)
    {
        mPath = std::move(path);
        mResource = std::move(resource);
    }

protected:
    std::string mPath;
    std::shared_ptr<void> mResource;
};

template <class T>
class Asset final : public AssetRefBase
{
public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<T> resource) { Assign(std::move(path), std::move(resource)); }

    TypeId Type() const override { return TypeId::Of<T>(); }
    T* Get() const { return static_cast<T*>(mResource.get()); }
    std::shared_ptr<T> Shared() const { return std::static_pointer_cast<T>(mResource); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsSet(); }
};

} // namespace Engine
