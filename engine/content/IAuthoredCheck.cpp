/*
 * Walks an object tree and turns the problems its components find in themselves into load errors.
 */
#include "engine/content/IAuthoredCheck.h"

#include "engine/content/LoadError.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

void RunAuthoredChecks(GameObject& root, const std::string& file, std::vector<LoadError>& errors)
{
    root.Walk(
        [&](GameObject& object)
        {
            for (const auto& component : object.Components())
            {
                // The cast finds the interface at run time, so a component takes part just by
                // deriving from it.
                const auto* check = dynamic_cast<const IAuthoredCheck*>(component.get());
                if (check == nullptr)
                    continue;
                // Fresh for each component, so a problem is reported under the type that raised
                // it.
                std::vector<std::string> problems;
                check->CheckAuthored(root, problems);
                for (const std::string& problem : problems)
                    errors.push_back({file, "\"" + object.Name() + "\"",
                                      std::string(component->TypeName()) + ": " + problem});
            }
            return true;
        });
}

} // namespace Engine
