// Runs a fuzz target's code over saved inputs without the fuzzer: the
// regression tests and corpus checks of the normal builds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        // The error_code overloads turn a missing path into false, so it reaches the message below
        // instead of throwing.
        if (fs::is_directory(argv[i], ec)) {
            std::vector<fs::path> in;
            for (auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) in.push_back(e.path());
            // Directory iteration has no fixed order; sorting makes runs repeatable.
            std::sort(in.begin(), in.end());
            files.insert(files.end(), in.begin(), in.end());
        } else if (fs::is_regular_file(argv[i], ec)) {
            files.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "no input at %s\n", argv[i]);
            // Arguments are all resolved before the first replay, so one bad path means nothing
            // has run.
            return 2;
        }
    }
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Printed before the call: if the target aborts, the last line on stderr names the input
        // that did it.
        std::fprintf(stderr, "replaying %s\n", f.string().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
