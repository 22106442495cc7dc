/*
 * Lets a test check the order of component callbacks, also across several components, by having
 * each one append a line to the same vector.
 */
#pragma once

#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace TestSupport
{

// A component that writes every lifecycle callback it receives, as
// "name:Callback", into a shared journal.
class Recorder : public Engine::Component
{
    VL_COMPONENT(Recorder)
public:
    // Asks for all three per-frame callbacks, since each of them is recorded below.
    static constexpr Engine::ETick cTicks =
        Engine::ETick::Update | Engine::ETick::FixedUpdate | Engine::ETick::LateUpdate;

    Recorder(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}

    // Borrowed, not owned: it must outlive the component, which still writes to it in OnDestroy.
    std::vector<std::string>* journal;
    std::string name;

protected:
    void Note(const char* what) { journal->push_back(name + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

} // namespace TestSupport
