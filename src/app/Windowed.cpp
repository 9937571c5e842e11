#include <iostream>

#include "app/Run.h"

namespace soothe {

int runWindowed(const Options&) {
    std::cerr << "soothe: this build has no window; use --headless --script FILE\n";
    return 2;
}

}  // namespace soothe
