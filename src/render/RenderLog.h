#pragma once
// Where the renderer reports problems (missing images, no font): one line each.

#include <functional>
#include <string>

namespace soothe {
using RenderLog = std::function<void(const std::string& line)>;
}  // namespace soothe
