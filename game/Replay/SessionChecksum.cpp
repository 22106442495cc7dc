/*
 * Reduces the world to a few numbers that two runs can compare. Each object is hashed alone, from
 * its name and the state that matters, starting at the same basis; the finished hashes are summed
 * and the sum folded to 32 bits. Bodies, characters and screens get separate sums, so a mismatch
 * can be traced to one of them, while kills and currency stay plain numbers. Changing any step
 * changes the values, and files recorded before it no longer match.
 */
#include "game/Replay/SessionChecksum.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "engine/animation/Animator.h"
#include "engine/rig/RigSkin.h"
#include "game/Player/PlayerController.h"
#include "library/Screens/Controller/ScreenController.h"

#include <bit>
#include <string_view>

namespace DefaultNamespace
{
namespace
{
std::uint64_t Mix(std::uint64_t h, std::uint64_t value)
{
    // FNV-1a over the value's bytes, then a finaliser so that summing the
    // per-object hashes stays well spread.
    for (int i = 0; i < 8; ++i)
    {
        // Shifting takes the lowest byte first on every machine, whatever its byte order.
        h ^= (value >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t Text(std::uint64_t h, std::string_view text)
{
    for (const char c : text)
    {
        // Without the cast, a byte above 0x7f would be sign-extended where char is signed and
        // would change the high bits too.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The shifts carry high bits down into the low ones, on both sides of the multiplication, so
// hashes of similar objects do not add up in a regular pattern.
std::uint64_t Finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::uint64_t Position(std::uint64_t h, const glm::vec3& p)
{
    // Bits are stricter than ==: 0.0 and -0.0 compare equal but hash differently.
    h = Mix(h, std::bit_cast<std::uint32_t>(p.x));
    h = Mix(h, std::bit_cast<std::uint32_t>(p.y));
    return Mix(h, std::bit_cast<std::uint32_t>(p.z));
}

// Both halves count: 0x0000000100000002 folds to 1 ^ 2 = 3.
std::uint32_t Fold(std::uint64_t sum)
{
    return static_cast<std::uint32_t>(sum ^ (sum >> 32));
}

constexpr std::uint64_t cBasis = 0xcbf29ce484222325ull;
} // namespace

ReplayCheck SessionChecksum::Take(Engine::World& world, std::uint64_t frame)
{
    ReplayCheck check;
    check.frame = frame;
    std::uint64_t bodies = 0;
    // Addition gives the same total in any order, with unsigned overflow simply wrapping. Two
    // equal hashes add up, where an exclusive or would cancel them out.
    for (Engine::Rigidbody* body : world.FindObjectsOfType<Engine::Rigidbody>())
        bodies += Finish(Position(Text(cBasis, body->Owner().Name()), body->GetTransform().Position()));
    check.bodies = Fold(bodies);

    std::uint64_t characters = 0;
    for (PlayerController* character : world.FindObjectsOfType<PlayerController>())
    {
        // The dead flag goes in before finishing, so a character that dies without moving still
        // changes the sum.
        std::uint64_t h = Position(Text(cBasis, character->Owner().Name()), character->GetTransform().Position());
        characters += Finish(Mix(h, character->IsDead() ? 1u : 0u));
    }
    check.characters = Fold(characters);

    for (LevelController* level : world.FindObjectsOfType<LevelController>())
        check.kills += level->EnemiesKilled();
    // No wallet (a level opened on its own): -1, which no wallet holds.
    check.currency = -1;
    if (DataModel* data = world.FindObjectOfType<DataModel>(true))
        check.currency = data->Currency();

    // With no screen showing the sum stays 0, and so does its fold.
    std::uint64_t screens = 0;
    for (LibraryOrlix::Screens::Controller::ScreenController* screen :
         world.FindObjectsOfType<LibraryOrlix::Screens::Controller::ScreenController>(true))
        if (screen->IsShowing())
            screens += Finish(Text(cBasis, screen->Owner().Name()));
    check.screens = Fold(screens);
    return check;
}

std::string SessionChecksum::ShownScreens(Engine::World& world)
{
    // Names appear in the order the screens are found; this text is for reading and is not
    // compared.
    std::string names;
    for (LibraryOrlix::Screens::Controller::ScreenController* screen :
         world.FindObjectsOfType<LibraryOrlix::Screens::Controller::ScreenController>(true))
        if (screen->IsShowing())
            names += (names.empty() ? "" : ", ") + screen->Owner().Name();
    return names.empty() ? "none" : names;
}

} // namespace DefaultNamespace
