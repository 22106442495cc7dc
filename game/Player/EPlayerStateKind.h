#pragma once

namespace DefaultNamespace
{

// What the player's state machine is doing, as the request rules see it.
// The rules test kinds rather than classes so that they read as one table
// and hold for states that join later: a new state only has to report its
// kind.
enum class EPlayerStateKind
{
    None,
    WarmUp,
    Idle,
    DefaultMove,
    CoverMove,
    EdgeHang,
    Balance,
    ClimbLadder,
    Vault,
    Slide,
    Swing,
    Zipline,
    Melee,
    AirMelee,
    Throw,
    Dead,
};

// The vault, slide, swing and zipline: states that follow an obstacle's
// path to its end and must not be cut short by a second pass.
constexpr bool IsAnimatedPass(EPlayerStateKind kind)
{
    return kind == EPlayerStateKind::Vault || kind == EPlayerStateKind::Slide ||
           kind == EPlayerStateKind::Swing || kind == EPlayerStateKind::Zipline;
}

// Implemented by every state of the player's machine.
class IPlayerState
{
public:
    virtual ~IPlayerState() = default;
    virtual EPlayerStateKind Kind() const = 0;
};

} // namespace DefaultNamespace
