// Phrase tables are checked by `vaultline --validate` like every asset.

#include "engine/localization/PhraseTable.h"
#include "engine/scenes/AssetValidator.h"
#include "engine/scenes/Resources.h"

namespace
{

// Registers the check during static initialisation, before any code in main asks for it.
const bool gPhraseTablesValidated = []
{
    Engine::AssetValidator::RegisterKind(
        "phrases",
        [](Engine::Resources& resources, const std::string& resource, Engine::LoadErrors& errors)
        {
            std::string file, error;
            Engine::PhraseTable table;
            // LoadFile runs only once the path is resolved. An error names the file if there is a
            // path, otherwise the resource.
            if (!resources.ToFilePath(resource, ".json", file, error) || !table.LoadFile(file, error))
                errors.push_back({file.empty() ? resource : file, "$", error});
        });
    return true;
}();

} // namespace
