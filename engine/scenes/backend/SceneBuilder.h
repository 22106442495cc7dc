#pragma once

#include "engine/scenes/LoadError.h"
#include "engine/scenes/backend/JsonDocument.h"
#include "engine/scenes/backend/JsonPath.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Component;
class GameObject;
class Object;
class Resources;
class Transform;
class World;
struct RefTarget;

// What a scene file asks of its context.
struct SceneDescription
{
    std::vector<GameObject*> roots;
    // Components authored with "bind": true: resolvable by type in the
    // scene's context.
    std::vector<Component*> services;
    // Installer type names or setting-asset paths, in order.
    struct InstallerSpec
    {
        std::string type;
        std::string asset;
    };
    std::vector<InstallerSpec> installers;
};

// Turns a parsed scene or template file into objects under a parent. Objects
// and components are all created first, then fields are read, so references
// may point forward. Nothing wakes here: the caller builds under an inactive
// parent and activates when the context is ready.
class SceneBuilder
{
public:
    SceneBuilder(World& world, Resources& resources, LoadErrors& errors);

    bool BuildScene(const JsonDocument& document, Transform* parent, SceneDescription& out);
    GameObject* BuildTemplate(const JsonDocument& document, Transform* parent);

private:
    struct PendingFields
    {
        Component* component;
        const nlohmann::json* fields;
        JsonPath::Id path;
    };

    GameObject* BuildObject(const nlohmann::json& json, Transform* parent, JsonPath::Id path);
    GameObject* BuildInstance(const nlohmann::json& json, Transform* parent, JsonPath::Id path);
    bool ApplyObjectFields(GameObject& object, const nlohmann::json& json, JsonPath::Id path, bool instance);
    void BuildComponents(GameObject& object, const nlohmann::json& list, JsonPath::Id path);
    void ReadAllFields();
    void Register(const nlohmann::json& json, Object& target, JsonPath::Id path);
    Object* ResolveRef(const std::string& ref, const RefTarget& target, std::string& error);
    void Error(const std::string& path, std::string message);
    std::string At(JsonPath::Id path, std::string_view suffix = {}) const;

    World& mWorld;
    Resources& mResources;
    LoadErrors& mErrors;
    std::string mFile;
    JsonPath mPaths;
    std::unordered_map<std::string, Object*> mIds;
    std::vector<PendingFields> mPending;
    std::vector<Component*> mServices;
};

} // namespace Engine
