/*
 * Lets a feedback request through only if its id is on a fixed list, whoever the invoker is. The
 * list is built on the first call and reused, so an id missing from it is dropped.
 */
#include "game/Presentation/AndroidFeedbackFilter.h"

#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include <algorithm>

namespace DefaultNamespace::Game::Scripts
{

const std::vector<int>& AndroidFeedbackFilter::Ids()
{
    using T = LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
    static const std::vector<int> ids{T::ComputerPlayerDies, T::CoverBreakOut, T::StartCover, T::EdgeClimb,
                                      T::StartJump,          T::EndJump,       T::PlayerDie,  T::Upgrade};
    return ids;
}

bool AndroidFeedbackFilter::ShouldApply(Engine::Object&, int id)
{
    const std::vector<int>& ids = Ids();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace DefaultNamespace::Game::Scripts
