#pragma once

#include "engine/content/LoadError.h"

#include <set>
#include <string>
#include <string_view>

namespace Engine
{

class PhraseTable;

// What `--validate` asks of the languages side by side: every key of one
// table is in every other, and a phrase uses every token the same phrase
// uses in another language (a translation that drops {LEVEL} would show a
// label without its number). Each problem names the file to fix and the key.
class PhraseTableCheck
{
public:
    // The tokens a phrase uses: "{NAME}" gives NAME; "{{" and "}}" are
    // literal braces.
    static std::set<std::string> Tokens(std::string_view text);
    // Problems of `table` (in `file`) measured against `other`.
    static void Compare(const PhraseTable& table, const std::string& file, const PhraseTable& other,
                        const std::string& otherFile, LoadErrors& errors);
};

} // namespace Engine
