// The game binary: plays in a window, or headless from an input script.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/DataCheck.h"
#include "app/Options.h"
#include "app/Run.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Sanitized builds take everything down before leaving, so that the leak
// check sees what is left.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOOTHE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(leak_sanitizer)
#define SOOTHE_SANITIZED 1
#endif
#endif

namespace {

#ifndef SOOTHE_SANITIZED
// A headless run ends here once its game is taken down and what it wrote is
// out: letting go of the software GL driver (its textures, threads and
// compiled shaders) one by one takes longer than the system takes back a
// process.
void leaveAtOnce(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
#endif

// A headless run is one short process, whose memory goes back when it
// ends. Blocks up to the largest picture come from the heap, where the
// next one reuses them, rather than each being mapped, faulted in and
// unmapped again; and a heap grows 16 MiB at a time (address space, not
// memory) rather than a little at a time: the GL driver starting on its
// helper thread allocates tens of megabytes in small pieces.
void heapForOneRun() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's most
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

soothe::Leave headlessLeave() {
#ifdef SOOTHE_SANITIZED
    return nullptr;
#else
    return &leaveAtOnce;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto opts = soothe::parseOptions(argc, argv, error);
    if (!opts) {
        if (!error.empty()) std::cerr << "soothe: " << error << "\n";
        std::cerr << soothe::usageText();
        return error.empty() ? 0 : 2;
    }
    if (opts->checkData) return soothe::checkData(*opts, std::cout);
    if (opts->headless) {
        heapForOneRun();
        return soothe::runHeadless(*opts, std::cout, headlessLeave());
    }
    return soothe::runWindowed(*opts);
}
