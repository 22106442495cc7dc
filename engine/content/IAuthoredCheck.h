#pragma once

#include <string>
#include <vector>

namespace Engine
{

class GameObject;

// Implemented by components whose authored setup can be wrong in ways the
// field format cannot see (a node that must exist, an animator that must
// raise an event, geometry that must line up). `--validate` asks every such
// component of each scene and template it builds, and the component asks
// itself when it starts, so content that would break play is named by the
// validator and logged by the game alike. Each problem is one sentence
// stating the rule that is broken; the caller adds the file and the object.
class IAuthoredCheck
{
public:
    virtual ~IAuthoredCheck() = default;
    // `root` is the top of the tree being checked (the scene's holder or the
    // template's root): checks that look at neighbouring objects search it.
    virtual void CheckAuthored(GameObject& root, std::vector<std::string>& problems) const = 0;
};

// Runs every IAuthoredCheck component below `root` (inactive ones too) and
// reports each problem against `file`, naming the object.
struct LoadError;
void RunAuthoredChecks(GameObject& root, const std::string& file, std::vector<LoadError>& errors);

} // namespace Engine
