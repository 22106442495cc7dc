#pragma once

#include "engine/resource/AssetRef.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine
{

class FieldVisitor;

// A list field seen without its element type: visitors size it and visit
// each element as a field of its own (named "[i]").
class ListAccess
{
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;
};

// What a reference field may point at, for loaders that resolve ids. A
// loader given an object where a component is expected looks for the first
// component of the object that `accepts` takes.
struct RefTarget
{
    const std::type_info& type;
    bool (*accepts)(Object* candidate);
};

class AssetRefBase;

// An enum field: its value as an integer and its authored names.
struct EnumNames
{
    const char* const* names;
    std::size_t count;
};

// One visitor walks a component's authored fields: loading, saving, copying
// references on instantiate, the inspector and validation all use the same
// description, declared once per component in its Reflect() override.
// Every hook defaults to doing nothing so a visitor overrides only the kinds
// it cares about.
class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* /*name*/, bool& /*value*/) {}
    virtual void Visit(const char* /*name*/, std::int32_t& /*value*/) {}
    virtual void Visit(const char* /*name*/, float& /*value*/) {}
    virtual void Visit(const char* /*name*/, std::string& /*value*/) {}
    virtual void Visit(const char* /*name*/, glm::vec2& /*value*/) {}
    virtual void Visit(const char* /*name*/, glm::vec3& /*value*/) {}
    virtual void Visit(const char* /*name*/, glm::vec4& /*value*/) {}
    virtual void Visit(const char* /*name*/, glm::quat& /*value*/) {}
    // Authored as a list of layer names.
    virtual void Visit(const char* /*name*/, LayerMask& /*value*/) {}
    virtual void VisitRef(const char* /*name*/, RefBase& /*ref*/, const RefTarget& /*target*/) {}
    // Shared resources (templates, materials, clips, settings) by path.
    virtual void VisitAsset(const char* /*name*/, AssetRefBase& /*asset*/) {}
    virtual void VisitEnum(const char* /*name*/, std::int32_t& /*value*/, EnumNames /*names*/) {}
    virtual void VisitList(const char* /*name*/, ListAccess& list)
    {
        for (std::size_t i = 0; i < list.Size(); ++i)
            list.VisitElement(*this, i);
    }
    // A number authored values must keep inside [min, max]: loaders report
    // one outside it (a rate of a million particles is a typo, not a wish).
    // Other visitors see a plain number.
    virtual void VisitRange(const char* name, float& value, float min, float max)
    {
        (void)min;
        (void)max;
        Visit(name, value);
    }
    virtual void VisitRange(const char* name, std::int32_t& value, std::int32_t min, std::int32_t max)
    {
        (void)min;
        (void)max;
        Visit(name, value);
    }
    // Nested records: Begin returns false to skip the record's fields.
    virtual bool BeginRecord(const char* /*name*/) { return true; }
    virtual void EndRecord() {}
};

// An enum opts in to authoring by specialising this with its names, in
// declaration order (values 0..count-1).
template <class E>
struct EnumTraits;

template <class T>
void Field(FieldVisitor& visitor, const char* name, T& value);

namespace Detail
{
template <class T>
class VectorAccess final : public ListAccess
{
public:
    explicit VectorAccess(std::vector<T>& values) : mValues(values) {}
    std::size_t Size() const override { return mValues.size(); }
    void Resize(std::size_t size) override { mValues.resize(size); }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override
    {
        mName = "[" + std::to_string(index) + "]";
        Field(visitor, mName.c_str(), mValues[index]);
    }

private:
    std::vector<T>& mValues;
    std::string mName;
};

template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v)
{
    t.Reflect(v);
};

template <class T>
struct RefTargetOf
{
    static bool Accepts(Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; }
    static const RefTarget& Get()
    {
        static const RefTarget target{typeid(T), &Accepts};
        return target;
    }
};

template <class T>
struct IsVector : std::false_type
{
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type
{
};
} // namespace Detail

// Dispatches one field to the visitor hook of its kind. Unsupported kinds
// fail to compile, so a component cannot declare a field nobody can load.
template <class T>
void Field(FieldVisitor& visitor, const char* name, T& value)
{
    if constexpr (std::is_base_of_v<AssetRefBase, T>)
        visitor.VisitAsset(name, value);
    else if constexpr (std::is_base_of_v<RefBase, T>)
        visitor.VisitRef(name, value,
                         Detail::RefTargetOf<std::remove_cvref_t<decltype(*value.Get())>>::Get());
    else if constexpr (std::is_enum_v<T>)
    {
        auto raw = static_cast<std::int32_t>(value);
        visitor.VisitEnum(name, raw, EnumTraits<T>::Names());
        value = static_cast<T>(raw);
    }
    else if constexpr (Detail::IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>)
    {
        Detail::VectorAccess access(value);
        visitor.VisitList(name, access);
    }
    else if constexpr (Detail::Reflectable<T>)
    {
        if (visitor.BeginRecord(name))
        {
            value.Reflect(visitor);
            visitor.EndRecord();
        }
    }
    else
        visitor.Visit(name, value);
}

// A number field with the range its authored value must keep.
template <class T>
void FieldInRange(FieldVisitor& visitor, const char* name, T& value, T min, T max)
{
    visitor.VisitRange(name, value, min, max);
}

} // namespace Engine
