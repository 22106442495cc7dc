#pragma once

#include "game/Career/CareerData.h"
#include "game/Career/GameItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace DefaultNamespace
{

// Reads the two career catalogues (authored XML text assets).
//
// Both documents: the second top-level node (the first being the XML
// declaration) is the root element.
// Goals: each element child of the root is one goal, its element name not
// examined. Inside a goal, children are recognised by name: "ID" (inner text,
// an integer), "Name" and "Desc" (inner markup kept as text, so rich-text
// tags and character references arrive as written), "LevelInfo"; others are
// ignored. Each element child of "LevelInfo" is one level, in order: the
// inner text of its first child element is Count, of its second Gift.
// Characters: each element child of the root is one character: ID from its
// attribute "id", Cost from the inner text of its first child element.
// Comments and processing instructions are never data.
//
// Numbers are decimal integers with an optional sign and surrounding white
// space, within 32 bits. Beyond the structure, the goals must carry the ids
// 1, 2, 3 ... in order with at least one level each (the career screen and
// every counter look goals up by position), and character ids must be
// unique; a character catalogue without characters is an error.
//
// On failure the output is left empty and `error` says what is wrong and
// where ("goal 3, level 2: Gift \"ten\" is not a number").
class CareerXmlReader
{
public:
    [[nodiscard]] static bool ReadCareer(std::string_view xml, std::vector<CareerData>& goals,
                                         std::string& error);
    [[nodiscard]] static bool ReadCharacters(std::string_view xml, std::vector<GameItem>& characters,
                                             std::string& error);
};

} // namespace DefaultNamespace
