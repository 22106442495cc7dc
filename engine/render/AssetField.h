#pragma once

#include "engine/resource/AssetRef.h"
#include "engine/scene/FieldVisitor.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// Render components hold their meshes, materials and textures as plain
// shared pointers (code sets them directly); these reflect such a pointer,
// with the path it was loaded from, as an asset field. What a visitor
// changes (a loader, the inspector) is written back; true when it did.
template <class T>
bool AssetField(FieldVisitor& visitor, const char* name, std::shared_ptr<T>& value, std::string& path)
{
    Asset<T> asset(path, value);
    Field(visitor, name, asset);
    if (asset.Shared() == value && asset.Path() == path)
        return false;
    value = asset.Shared();
    path = asset.Path();
    return true;
}

// The same for a list (a renderer's material slots); `paths` follows
// `values` in length.
template <class T>
bool AssetListField(FieldVisitor& visitor, const char* name, std::vector<std::shared_ptr<T>>& values,
                    std::vector<std::string>& paths)
{
    paths.resize(values.size());
    std::vector<Asset<T>> assets(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        assets[i] = Asset<T>(paths[i], values[i]);
    Field(visitor, name, assets);
    bool changed = assets.size() != values.size();
    for (std::size_t i = 0; !changed && i < assets.size(); ++i)
        changed = assets[i].Shared() != values[i] || assets[i].Path() != paths[i];
    if (!changed)
        return false;
    values.resize(assets.size());
    paths.resize(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i)
    {
        values[i] = assets[i].Shared();
        paths[i] = assets[i].Path();
    }
    return true;
}

} // namespace Engine
