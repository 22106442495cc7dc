#pragma once

#include "engine/container/ObjectContext.h"
#include "engine/scenes/LoadError.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Installer;

// The per-object context of scene and template files:
//   {"name": "Player", "components": [
//       {"type": "GameObjectContext", "fields": {"installers": ["DebugPlayerInstaller"]}},
//       {"type": "HumanPlayerInstaller", "fields": {"deadPlayerCollider": {"asset": "..."}}}]}
// When the object is injected (its scene activates, or a copy is made
// through a container), the context is built as a child of the context that
// injects the object: the installer components on the object run in
// component order, then the installers named in `installers`; eager
// services start; then every component of the subtree is injected from it.
// Each copy of a template carries its own context. The context resolves
// `std::shared_ptr<Container>` to itself, and goes when this component does.
class GameObjectContext final : public ObjectContext
{
    VL_COMPONENT(GameObjectContext)
public:
    static constexpr bool cDisallowMultiple = true;

    // Registered installer types, run after the installer components.
    std::vector<std::string> installers;

    GameObjectContext() = default;
    GameObjectContext(const GameObjectContext& other);
    ~GameObjectContext() override;

    void Reflect(FieldVisitor& visitor) override;
    void Inject(Injection& injection) override;

    Container& ContextFor(Container& outer) override;
    Container* Context() const override;

    // For the validator: runs the installers of every context under `root`
    // into a throwaway context and reports contracts bound twice and
    // installers that fail or are unknown. Nothing is started.
    static void CheckBindings(GameObject& root, const std::string& file, LoadErrors& errors);

protected:
    void OnDestroy() override;

private:
    // Binds what every per-object context offers and runs the installers;
    // the same for the real context and the validator's dry run.
    void InstallInto(Container& context, std::vector<std::unique_ptr<Installer>>& made) const;
    void Release();

    Container* mContext = nullptr;
    std::weak_ptr<const void> mAlive;
    std::vector<std::unique_ptr<Installer>> mInstallers;
};

} // namespace Engine
