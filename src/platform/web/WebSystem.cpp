// What the desktop takes from the system and the page has in its own way:
// the font is the subset shipped with the page's data, and addresses open
// through the page's host (scripted runs only record them).

#include <string>

#include "render/FontLocator.h"
#include "standins/UrlLauncher.h"

namespace soothe {

namespace render {
std::optional<FontFile> locateFont(std::string&) { return FontFile{"/game/font.ttf", 0}; }
}  // namespace render

UrlLauncher::~UrlLauncher() = default;

bool UrlLauncher::open(const std::string&, std::string& error) {
    error = "the page opens addresses through its host";
    return false;
}

void UrlLauncher::reap() {}

}  // namespace soothe
