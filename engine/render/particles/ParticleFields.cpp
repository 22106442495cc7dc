/*
 * Presents the particle settings to a FieldVisitor, field by field, with names and, for many
 * numbers, an allowed range. The visitor may change values in place, so some are put in order
 * afterwards: number ranges get their ends the right way round, lifetime keys are sorted by time,
 * and the seed is converted back from a signed copy. Lists of any element type go through one
 * adapter, which takes a function that visits a single element. The enum name tables stand at the
 * end.
 */
#include "engine/render/particles/ParticleFields.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace Engine
{
namespace
{
// Generous bounds: anything past them is a slip of the keyboard, and some
// (counts, rates) would otherwise cost the frame or the memory.
constexpr float cLongest = 3600.0f;
constexpr int cMostParticles = 100000;

// Lets a visitor size and walk a vector without knowing its element type. It refers to the vector
// and does not own it, so it must not outlive the settings.
template <class T>
class ParticleListOf final : public ListAccess
{
public:
    ParticleListOf(std::vector<T>& values, std::function<void(FieldVisitor&, T&)> visit)
        : mValues(values), mVisit(std::move(visit))
    {
    }
    std::size_t Size() const override { return mValues.size(); }
    void Resize(std::size_t size) override { mValues.resize(size); }
    // The index must be below Size(); it is not checked here.
    void VisitElement(FieldVisitor& visitor, std::size_t index) override
    {
        // Held in a member so that the pointer given to BeginRecord stays valid after this call,
        // until the next element is visited.
        mName = "[" + std::to_string(index) + "]";
        if (visitor.BeginRecord(mName.c_str()))
        {
            // Runs only when the record was opened, and EndRecord is called just for that case,
            // which keeps the two paired.
            mVisit(visitor, mValues[index]);
            visitor.EndRecord();
        }
    }

private:
    std::vector<T>& mValues;
    std::function<void(FieldVisitor&, T&)> mVisit;
    std::string mName;
};

// When the record is not opened, the value stays exactly as it was.
void Range(FieldVisitor& visitor, const char* name, MinMaxFloat& value, float low, float high)
{
    if (!visitor.BeginRecord(name))
        return;
    FieldInRange(visitor, "min", value.min, low, high);
    FieldInRange(visitor, "max", value.max, low, high);
    visitor.EndRecord();
    // Ends given the wrong way round are exchanged: min 5 and max 2 become 2 to 5. This waits
    // until both are read. TotalDuration relies on it, taking startLifetime.max as the longest
    // life.
    if (value.max < value.min)
        std::swap(value.min, value.max);
}

// The visitor works on a four-component copy, which is then written back. No range is imposed on
// the channels.
void Colour(FieldVisitor& visitor, const char* name, Color& color)
{
    glm::vec4 rgba = color.ToVec4();
    Field(visitor, name, rgba);
    color = {rgba.r, rgba.g, rgba.b, rgba.a};
}

// No exchange here: colours have no order, and the emitter blends between the two ends either way.
void Range(FieldVisitor& visitor, const char* name, MinMaxColor& value)
{
    if (!visitor.BeginRecord(name))
        return;
    Colour(visitor, "min", value.min);
    Colour(visitor, "max", value.max);
    visitor.EndRecord();
}

// Keys are evaluated in time order; authored ones may come in any order.
template <class Key>
void SortKeys(std::vector<Key>& keys)
{
    // Stable, because two keys at one time form a hard step when evaluated, and swapping them
    // would reverse it.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
} // namespace

// The quoted names are what visitors see, so renaming a member need not change them, while
// renaming a string does.
void ReflectParticleSettings(FieldVisitor& visitor, ParticleSettings& s)
{
    FieldInRange(visitor, "duration", s.duration, 0.01f, cLongest);
    Field(visitor, "looping", s.looping);
    Field(visitor, "playOnAwake", s.playOnAwake);
    // The lower bound stays above zero because the emitter divides age by lifetime.
    Range(visitor, "startLifetime", s.startLifetime, 0.001f, cLongest);
    Range(visitor, "startSpeed", s.startSpeed, -1000.0f, 1000.0f);
    Range(visitor, "startSize", s.startSize, 0.0f, 1000.0f);
    Range(visitor, "startRotation", s.startRotation, -3600.0f, 3600.0f);
    Range(visitor, "startColor", s.startColor);
    FieldInRange(visitor, "gravityModifier", s.gravityModifier, -100.0f, 100.0f);
    Field(visitor, "simulationSpace", s.simulationSpace);
    FieldInRange(visitor, "maxParticles", s.maxParticles, 0, cMostParticles);

    Field(visitor, "emissionEnabled", s.emissionEnabled);
    FieldInRange(visitor, "rateOverTime", s.rateOverTime, 0.0f, float(cMostParticles));
    // The adapter lives only until this function returns, so a visitor must be done with it when
    // VisitList comes back.
    ParticleListOf<ParticleBurst> bursts(s.bursts,
                                 [](FieldVisitor& v, ParticleBurst& burst)
                                 {
                                     FieldInRange(v, "time", burst.time, 0.0f, cLongest);
                                     FieldInRange(v, "count", burst.count, 0, cMostParticles);
                                     // At least one cycle, in line with the emitter, which counts
                                     // anything lower as one.
                                     FieldInRange(v, "cycles", burst.cycles, 1, 10000);
                                     FieldInRange(v, "interval", burst.interval, 0.001f, cLongest);
                                 });
    visitor.VisitList("bursts", bursts);

    Field(visitor, "shape", s.shape);
    FieldInRange(visitor, "shapeAngle", s.shapeAngle, 0.0f, 90.0f);
    FieldInRange(visitor, "shapeRadius", s.shapeRadius, 0.0f, 1000.0f);
    Field(visitor, "shapeBoxSize", s.shapeBoxSize);

    Field(visitor, "colorOverLifetimeEnabled", s.colorOverLifetimeEnabled);
    ParticleListOf<Gradient::Key> colors(s.colorOverLifetime.keys,
                                 [](FieldVisitor& v, Gradient::Key& key)
                                 {
                                     // Key times are fractions of a particle's life, from birth at
                                     // 0 to death at 1, not seconds.
                                     FieldInRange(v, "time", key.time, 0.0f, 1.0f);
                                     Colour(v, "color", key.color);
                                 });
    visitor.VisitList("colorOverLifetime", colors);
    // Must come after the visit, which may have added or moved keys; Evaluate searches them in
    // ascending order.
    SortKeys(s.colorOverLifetime.keys);
    Field(visitor, "sizeOverLifetimeEnabled", s.sizeOverLifetimeEnabled);
    ParticleListOf<Curve::Key> sizes(s.sizeOverLifetime.keys,
                             [](FieldVisitor& v, Curve::Key& key)
                             {
                                 FieldInRange(v, "time", key.time, 0.0f, 1.0f);
                                 FieldInRange(v, "value", key.value, 0.0f, 1000.0f);
                             });
    visitor.VisitList("sizeOverLifetime", sizes);
    SortKeys(s.sizeOverLifetime.keys);

    Field(visitor, "renderMode", s.renderMode);
    FieldInRange(visitor, "lengthScale", s.lengthScale, 0.0f, 1000.0f);
    FieldInRange(visitor, "velocityScale", s.velocityScale, 0.0f, 1000.0f);
    // The field is visited as a signed number, so a larger seed is held at 2147483647 instead of
    // turning negative. Zero stays allowed and means an unseeded emitter.
    auto seed = static_cast<std::int32_t>(
        std::min<std::uint32_t>(s.randomSeed, std::numeric_limits<std::int32_t>::max()));
    FieldInRange(visitor, "randomSeed", seed, 0, std::numeric_limits<std::int32_t>::max());
    s.randomSeed = static_cast<std::uint32_t>(std::max(seed, 0));
}

EnumNames EnumTraits<EParticleShape>::Names()
{
    // Static, so that the table is still there after the return; std::size keeps the count right
    // when a name is added.
    static const char* const names[] = {"Point", "Sphere", "Hemisphere", "Cone", "Box"};
    return {names, std::size(names)};
}

EnumNames EnumTraits<EParticleSpace>::Names()
{
    static const char* const names[] = {"Local", "World"};
    return {names, std::size(names)};
}

EnumNames EnumTraits<EParticleRenderMode>::Names()
{
    static const char* const names[] = {"Billboard", "StretchedBillboard"};
    return {names, std::size(names)};
}

} // namespace Engine
