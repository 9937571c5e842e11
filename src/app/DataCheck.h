#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace soothe {
// Loads every scene of the build order and every template, reporting each
// error; 0 when all load. The build runs it so missing art or sounds fail
// the build, not the game.
int checkData(const Options& o, std::ostream& out);
}  // namespace soothe
