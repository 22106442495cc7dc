/*
 * Builds a console page whose rows read and write the character and turret directly, and whose
 * buttons act on the boxes found at start. Awake creates the page, subscribes to the events that
 * change rows from outside and then hands the page to the console, if there is one. Start records
 * the boxes and their poses, which both box actions walk through later. OnDestroy withdraws the
 * page, because its callbacks point back into this component.
 */
#include "game/Playground/PlaygroundDebugPage.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Playground/Flingable.h"
#include "game/Playground/LaserTurret.h"
#include "game/Playground/PlaygroundCharacter.h"

namespace Playground
{

// Only the two targets are copied; the copy builds its own page, subscriptions and box list in
// Awake and Start.
PlaygroundDebugPage::PlaygroundDebugPage(const PlaygroundDebugPage& other)
    : Component(other), character(other.character), turret(other.turret)
{
}

void PlaygroundDebugPage::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "character", character);
    Engine::Field(visitor, "turret", turret);
}

void PlaygroundDebugPage::Inject(Engine::Injection& injection)
{
    injection.Optional(mConsole);
}

void PlaygroundDebugPage::Awake()
{
    // Rows reach their targets through handles on every access, so a row
    // whose object is gone reads a default and writes nothing.
    mPage = std::make_shared<Engine::DebugPage>("Playground");
    Engine::DebugPage& page = *mPage;
    // Looks the handle up anew on each call, where a stored raw pointer could outlive the
    // character.
    auto runner = [this] { return character.Get(); };
    page.AddFloat(
        "Character", "MaxSpeed", [runner] { return runner() ? runner()->maxSpeed : 0.0f; },
        [runner](float v)
        {
            if (runner())
                runner()->maxSpeed = v;
        },
        Engine::DebugPropertyInfo::Range(0.0, 12.0, 0.1));
    // SetRagdoll may refuse, so the getter asks the character for its state instead of remembering
    // what was written.
    page.AddBool(
        "Character", "Ragdoll", [runner] { return runner() && runner()->IsRagdoll(); },
        [runner](bool v)
        {
            if (runner())
                runner()->SetRagdoll(v);
        });
    page.AddFloat("Character", "Speed", [runner] { return runner() ? runner()->Speed() : 0.0f; });

    auto laser = [this] { return turret.Get(); };
    page.AddBool(
        "Turret", "Tracking", [laser] { return laser() && laser()->tracking; },
        [laser](bool v)
        {
            if (laser())
                laser()->tracking = v;
        });
    page.AddInt("Turret", "Hits", [laser] { return laser() ? laser()->HitCount() : 0; });

    page.AddAction(
        "Boxes", "FlingAll", [this] { FlingAll(); }, Engine::DebugPropertyInfo::Named("Fling all"));
    page.AddAction(
        "Boxes", "ResetBoxes", [this] { ResetBoxes(); }, Engine::DebugPropertyInfo::Named("Put boxes back"));

    // The string must equal the row's name above. The scoped connection is a member, so the
    // subscription ends with this component.
    if (PlaygroundCharacter* c = character.Get())
        mRagdollChanged = c->RagdollChanged.Subscribe([this](bool) { mPage->OnPropertyChanged("Ragdoll"); });
    if (LaserTurret* t = turret.Get())
        mHit = t->Hit.Subscribe([this](glm::vec3) { mPage->OnPropertyChanged("Hits"); });
    if (mConsole)
        mConsole->AddPage(mPage);
}

// Taken once, so a box spawned later is neither flung nor put back by this page.
void PlaygroundDebugPage::Start()
{
    for (Flingable* box : GetWorld().FindObjectsOfType<Flingable>())
        mBoxes.push_back({box, {box->GetTransform().Position(), box->GetTransform().Rotation()}});
}

void PlaygroundDebugPage::Update()
{
    // The speed changes every frame; the console re-reads it when told.
    mPage->OnPropertyChanged("Speed");
}

// Flings away from the camera's position, or from the world origin when there is no camera. It
// calls the boxes directly, so the controller's cooldown is neither checked nor started.
void PlaygroundDebugPage::FlingAll()
{
    glm::vec3 from(0.0f);
    if (Engine::Camera* camera = GetWorld().FindObjectOfType<Engine::Camera>())
        from = camera->GetTransform().Position();
    for (const BoxStart& start : mBoxes)
        if (Flingable* box = start.box.Get())
            box->Fling(from);
}

void PlaygroundDebugPage::ResetBoxes()
{
    for (const BoxStart& start : mBoxes)
    {
        // A box that is gone or has no Rigidbody is skipped.
        Engine::Rigidbody* body = start.box ? start.box->Owner().GetComponent<Engine::Rigidbody>() : nullptr;
        if (body == nullptr)
            continue;
        body->SetPosition(start.pose.position);
        body->SetRotation(start.pose.rotation);
        // Without clearing both velocities a box in flight would carry on moving and spinning from
        // its start pose.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void PlaygroundDebugPage::OnDestroy()
{
    // Either may be null: the console is optional, and the page exists only once Awake has run.
    if (mConsole && mPage)
        mConsole->RemovePage(*mPage);
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::PlaygroundDebugPage);
