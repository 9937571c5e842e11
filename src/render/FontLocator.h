#pragma once
// Finds the font file for text: the SOOTHE_FONT environment variable if set,
// else where the set-up's font package puts it, else the system's CJK font
// through fontconfig (where it is available).

#include <optional>
#include <string>

namespace soothe::render {

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// On failure returns nothing and says why in `err`.
std::optional<FontFile> locateFont(std::string& err);

}  // namespace soothe::render
