/*
 * Gives property names process-wide integer ids and keeps each material's values in a small list
 * searched by id. Typed writes go through Slot, which finds or adds the entry, refuses a change of
 * type and bumps the version. Reads go through Find and fall back to a default for ids that were
 * never set. The mutex guards only the name table; a material's own fields have no lock.
 */
#include "engine/render/Material.h"

#include "engine/core/Assert.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine
{
namespace
{
// An id is the index of its name in names, and ids maps the other way, so both must grow together
// under the mutex.
struct PropertyTable
{
    std::mutex mutex;
    std::unordered_map<std::string, PropertyId> ids;
    std::deque<std::string> names; // deque: references stay valid as it grows
};

PropertyTable& Table()
{
    // Created on first use, so ids can be requested while other files' statics are still being
    // initialised.
    static PropertyTable table;
    return table;
}

struct Defaults
{
    PropertyId color = Material::PropertyToId("_Color");
    PropertyId mainTex = Material::PropertyToId("_MainTex");
    PropertyId emission = Material::PropertyToId("_EmissionColor");
    PropertyId rimMin = Material::PropertyToId("_RimMin");
    PropertyId rimMax = Material::PropertyToId("_RimMax");
    PropertyId rimColor = Material::PropertyToId("_RimColor");
    PropertyId rimPower = Material::PropertyToId("_RimPower");
    PropertyId gradientHeight = Material::PropertyToId("_GradientHeight");
};

// The first call takes the table's mutex through PropertyToId, so never call this while holding
// it.
const Defaults& Known()
{
    static const Defaults defaults;
    return defaults;
}
} // namespace

PropertyId Material::PropertyToId(std::string_view name)
{
    PropertyTable& table = Table();
    // One lock covers both lookup and insertion, so two threads asking for the same new name get
    // the same id.
    std::lock_guard lock(table.mutex);
    auto found = table.ids.find(std::string(name));
    if (found != table.ids.end())
        return found->second;
    // Taken before the name is added: the first name gets 0, the next 1. Ids depend on the order
    // of first use, so they mean nothing outside this run.
    const auto id = static_cast<PropertyId>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(PropertyId id)
{
    PropertyTable& table = Table();
    std::lock_guard lock(table.mutex);
    static const std::string unknown = "<unknown property>";
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size())
        return unknown;
    // The reference is used after the lock is released, which works because names are never
    // removed or changed.
    return table.names[static_cast<std::size_t>(id)];
}

PropertyId Material::ColorId()
{
    return Known().color;
}
PropertyId Material::MainTexId()
{
    return Known().mainTex;
}
PropertyId Material::EmissionColorId()
{
    return Known().emission;
}
PropertyId Material::RimMinId()
{
    return Known().rimMin;
}
PropertyId Material::RimMaxId()
{
    return Known().rimMax;
}

Material::Material(std::string name, ShaderId shader) : mName(std::move(name)), mShader(shader)
{
    // Only the constructor picks the sky queue; SetShader leaves the queue as it is.
    if (shader == BuiltinShader::Sky)
        mRenderQueue = RenderOrder::cSky;
}

std::shared_ptr<Material> Material::Duplicate() const
{
    auto copy = std::make_shared<Material>(*this);
    // The member-wise copy brings the source's version along; the duplicate starts its own count.
    copy->mVersion = 1;
    return copy;
}

void Material::SetShader(ShaderId shader)
{
    mShader = shader;
    ++mVersion;
}

void Material::SetBlendMode(EBlendMode mode)
{
    mBlend = mode;
    // The queue moves only when it is on the wrong side of cTransparent. A custom 3100 survives a
    // switch from Transparent to Additive, but Opaque resets it to 2000. A sky material made
    // transparent and then opaque ends at 2000, not 2500.
    if (mode == EBlendMode::Opaque && mRenderQueue >= RenderOrder::cTransparent)
        mRenderQueue = RenderOrder::cGeometry;
    else if (mode != EBlendMode::Opaque && mRenderQueue < RenderOrder::cTransparent)
        mRenderQueue = RenderOrder::cTransparent;
    ++mVersion;
}

void Material::SetCullMode(ECullMode mode)
{
    mCull = mode;
    ++mVersion;
}

void Material::SetRenderQueue(int queue)
{
    mRenderQueue = queue;
    ++mVersion;
}

Material::Property* Material::Find(PropertyId id)
{
    for (Property& p : mProperties)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Material::Property* Material::Find(PropertyId id) const
{
    for (const Property& p : mProperties)
        if (p.id == id)
            return &p;
    return nullptr;
}

Material::Property* Material::Slot(PropertyId id, EType type)
{
    if (Property* p = Find(id))
    {
        // Converting would silently change what every sharer of the
        // material draws; the writer has the wrong name or the wrong type.
        if (!VL_VERIFY(p->type == type,
                       "Material '{}': property '{}' holds another type; the write is refused", mName,
                       PropertyName(id)))
            return nullptr;
        // Every accepted write counts as a change, even one that stores the same value; a refused
        // write does not.
        ++mVersion;
        return p;
    }
    ++mVersion;
    mProperties.push_back({id, type, glm::vec4(0.0f), nullptr});
    // Points into the vector, so it is good only until another property is added. The setters use
    // it at once.
    return &mProperties.back();
}

void Material::SetColor(PropertyId id, const Color& color)
{
    if (Property* p = Slot(id, EType::Color))
        p->value = color.ToVec4();
}

void Material::SetFloat(PropertyId id, float value)
{
    // Fills all four components; GetFloat reads back x.
    if (Property* p = Slot(id, EType::Float))
        p->value = glm::vec4(value);
}

void Material::SetTexture(PropertyId id, TexturePtr texture)
{
    // A null texture keeps its entry, so HasProperty stays true and the name stays a texture.
    if (Property* p = Slot(id, EType::Texture))
        p->texture = std::move(texture);
}

Color Material::GetColor(PropertyId id) const
{
    if (const Property* p = Find(id))
        return {p->value.r, p->value.g, p->value.b, p->value.a};
    if (id == Known().color)
        return Color::White();
    if (id == Known().emission)
        return Color::Black();
    return Color::Clear();
}

float Material::GetFloat(PropertyId id) const
{
    if (const Property* p = Find(id))
        return p->value.x;
    // Defaults apply only to ids without an entry; a stored 0 is returned as 0.
    if (id == Known().rimMax)
        return 1.0f;
    if (id == Known().rimPower)
        return 3.0f;
    if (id == Known().gradientHeight)
        return 0.5f;
    return 0.0f;
}

TexturePtr Material::GetTexture(PropertyId id) const
{
    if (const Property* p = Find(id))
        return p->texture;
    return nullptr;
}

bool Material::HasProperty(PropertyId id) const
{
    return Find(id) != nullptr;
}

} // namespace Engine
