#pragma once

#include <string>

// Where the game's content lies. An installed game keeps it beside its
// executable's prefix (<prefix>/share/vaultline/assets, found from the
// executable's own path, so a moved install still works); a checkout runs
// from the repository root ("assets"), or from anywhere with the build's
// source folder. The installed place is asked first so that an installed
// game never picks up a stray "assets" folder from wherever it was started.
std::string FindAssetRoot();
