#pragma once
// Where a host records what it was asked and what it did; the app prints
// these as engine lines ("host changeState 1").

#include <functional>
#include <string>

namespace soothe {

using HostLog = std::function<void(const std::string& line)>;

}  // namespace soothe
