/*
 * Builds the move screen's bindings around a single stick. InstallBindings asks UsesOldControls
 * which template to use, creates the stick below this object, and derives the view, controller,
 * touch filter, canvas group and "Joystick" node from that one instance. The choice is made once,
 * while the bindings are installed, so a cohort flag that changes later does not swap the stick.
 */
#include "game/Screens/MoveScreenControllerInstaller.h"

#include "game/Screens/AbstractJoystickView.h"
#include "game/Services/AbTestController.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/Miscellaneous/Controller/InputFilterController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Joystick.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(MoveScreenControllerInstaller);

namespace
{
// The part of the stick a binding hands out, found on the stick's object.
template <class T>
Engine::Ref<T> OnStick(Engine::Joystick& stick)
{
    return Engine::Ref<T>(stick.Owner().GetComponent<T>());
}
} // namespace

void MoveScreenControllerInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "newJoystick", newJoystick);
    Engine::Field(visitor, "oldJoystick", oldJoystick);
}

bool MoveScreenControllerInstaller::UsesOldControls(Engine::Container& container)
{
    // The bound value wins even when it is false: with false bound and the cohort flag set, the
    // player still gets the new stick.
    if (container.CanResolve<bool>(cOldControls))
        return container.Resolve<bool>(cOldControls);
    if (!container.CanResolve<Engine::Ref<AbTestController>>())
        return false;
    const Engine::Ref<AbTestController> abTest = container.Resolve<Engine::Ref<AbTestController>>();
    // The reference itself can be empty although the binding exists, so it is checked before the
    // data is read.
    return abTest.IsValid() && abTest->AbTestData().OldControls;
}

void MoveScreenControllerInstaller::InstallBindings(Engine::Container& container)
{
    const Engine::Ref<Engine::GameObject> chosen = UsesOldControls(container) ? oldJoystick : newJoystick;
    Engine::GameObject* self = &Owner();
    container.Bind<Engine::Joystick>()
        .FromComponentInNewTemplate<Engine::Joystick>(chosen,
                                                      [self](Engine::Container&) -> Engine::Transform*
                                                      {
                                                          // Goes down at most two levels along first children
                                                          // and stops early where there are none. With this
                                                          // object > A > B the stick lands under B, with only
                                                          // A under A, and with no children directly under
                                                          // this object.
                                                          Engine::Transform* at = &self->GetTransform();
                                                          for (int depth = 0;
                                                               depth < 2 && at->ChildCount() > 0; ++depth)
                                                              at = at->GetChild(0);
                                                          return at;
                                                      })
        .AsSingle()
        .NonLazy();
    // This getter and those below start from the single Engine::Joystick bound above, so whichever
    // is resolved first, they hand out parts of the same stick.
    container.Bind<AbstractJoystickView>()
        .FromResolveGetter<Engine::Joystick>(&OnStick<AbstractJoystickView>)
        .AsSingle();
    container.Bind<LibraryOrlix::FloatingJoystick::IJoystickController>()
        .FromResolveGetter<Engine::Joystick>(
            [](Engine::Joystick& stick)
            {
                return Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController>(
                    stick.Owner().GetComponent<LibraryOrlix::FloatingJoystick::IJoystickController>());
            })
        .AsSingle();
    container.Bind<LibraryOrlix::Miscellaneous::Controller::InputFilterController>()
        .FromResolveGetter<Engine::Joystick>(
            &OnStick<LibraryOrlix::Miscellaneous::Controller::InputFilterController>)
        .AsSingle();
    container.Bind<Engine::CanvasGroup>()
        .FromResolveGetter<Engine::Joystick>(&OnStick<Engine::CanvasGroup>)
        .AsSingle();
    container.Bind<Engine::GameObject>("Joystick")
        .FromResolveGetter<Engine::Joystick>(
            [](Engine::Joystick& stick)
            {
                // The visual node is the first child of the stick's root. A stick without children
                // hands out its own object instead, so the id still resolves to something that can
                // be shown or hidden.
                Engine::Transform& root = stick.GetTransform();
                return Engine::Ref<Engine::GameObject>(root.ChildCount() > 0 ? &root.GetChild(0)->Owner()
                                                                             : &stick.Owner());
            })
        .AsSingle();
}

} // namespace DefaultNamespace
