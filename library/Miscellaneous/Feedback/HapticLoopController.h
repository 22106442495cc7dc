#pragma once

#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Feedback/HapticLoopModel.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::Miscellaneous::Feedback
{

// Repeats a pulse every `interval` while enabled (a zipline's hum, a slide).
// "Enabled" is the component's own switch (IsEnabled/SetEnabled), off when
// made; switching off keeps the time counted, so switching on again
// continues the interval where it stopped.
class HapticLoopController final : public Engine::Component, public IFeedbackObject
{
    VL_COMPONENT(HapticLoopController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    HapticLoopController() { SetEnabled(false); }

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    const HapticLoopModel& Model() const { return model; }
    void SetModel(const HapticLoopModel& value) { model = value; }

    void Tick();

protected:
    void Update() override;

private:
    int id = -1;
    HapticLoopModel model;
    float time = 0.0f;
    Engine::Ref<Controller::IFeedbackController> feedbackController;
};

} // namespace LibraryOrlix::Miscellaneous::Feedback
