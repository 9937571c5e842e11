// The game binary: plays in a window, or headless from an input script.

#include <fstream>
#include <iostream>

#include "app/DataCheck.h"
#include "app/Options.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = soothe::parseOptions(argc, argv, error);
    if (!opts) {
        if (!error.empty()) std::cerr << "soothe: " << error << "\n";
        std::cerr << soothe::usageText();
        return error.empty() ? 0 : 2;
    }
    if (opts->checkData) return soothe::checkData(*opts, std::cout);
    if (opts->headless) return soothe::runHeadless(*opts, std::cout);
    return soothe::runWindowed(*opts);
}
