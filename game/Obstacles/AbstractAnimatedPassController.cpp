/*
 * Shared base of the carrying obstacles: it turns the animation's end event into Finish and
 * reports authoring problems when the obstacle starts.
 */
#include "game/Obstacles/AbstractAnimatedPassController.h"

#include "engine/log/Log.h"

namespace DefaultNamespace
{

void AbstractAnimatedPassController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "Point", point);
}

void AbstractAnimatedPassController::OnAnimationEvent(std::string_view function, std::string_view, bool)
{
    if (function == "OnFinish")
        OnFinish();
}

void AbstractAnimatedPassController::CheckAuthored(Engine::GameObject&,
                                                   std::vector<std::string>& problems) const
{
    // The text continues a sentence that Start opens with the owner's description, so it begins
    // with a verb.
    if (!point.IsValid())
        problems.push_back("has no Point: the carrier node the player rides is missing");
}

void AbstractAnimatedPassController::Start()
{
    std::vector<std::string> problems;
    // The call is virtual, so problems added by a derived class's override are logged here too.
    CheckAuthored(Owner().GetTransform().Root().Owner(), problems);
    for (const std::string& problem : problems)
        Engine::Log::ErrorFrom(TypeName(), "{} {}", Owner().Description(), problem);
}

} // namespace DefaultNamespace
