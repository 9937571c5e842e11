// The binary's side of the window module: found beside the binary and loaded
// on first use. It is what runWindowed() plays, and where SDL's offscreen
// driver comes from when the offscreen context asks for it.

#include "app/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>

#include "app/Run.h"

#ifdef SOOTHE_WINDOW_MODULE
#include "render/offscreen/HeadlessGl.h"
#endif

namespace soothe {

#ifdef SOOTHE_WINDOW_MODULE
namespace {

std::string besideBinary(const std::string& name) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return name;
    const std::string self(buf, size_t(n));
    return self.substr(0, self.rfind('/') + 1) + name;
}

struct Loaded {
    const WindowModule* module = nullptr;
    std::string failure;
};

Loaded load() {
    Loaded out;
    const std::string path = besideBinary(SOOTHE_WINDOW_MODULE);
    // Kept loaded for the life of the process: what it makes outlives any caller.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        out.failure = "cannot load the window module: " + std::string(why ? why : path);
        return out;
    }
    auto entry = reinterpret_cast<const WindowModule* (*)()>(::dlsym(handle, "sootheWindowModule"));
    const WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->version != kWindowModuleVersion)
        out.failure = path + " is not this build's window module";
    else
        out.module = module;
    return out;
}

const WindowModule* windowModule(std::string& err) {
    static const Loaded loaded = load();
    if (!loaded.module) err = loaded.failure;
    return loaded.module;
}

std::unique_ptr<render::HeadlessGl> sdlThroughModule(std::string& err) {
    const WindowModule* module = windowModule(err);
    return module ? module->sdlHeadless(err) : nullptr;
}

[[maybe_unused]] const bool hooked = (render::setSdlHeadless(&sdlThroughModule), true);

}  // namespace

int runWindowed(const Options& o) {
    std::string err;
    const WindowModule* module = windowModule(err);
    if (!module) {
        std::cerr << "soothe: " << err << "\n";
        return 2;
    }
    return module->play(o);
}
#else
int runWindowed(const Options&) {
    std::cerr << "soothe: this build has no window; use --headless --script FILE\n";
    return 2;
}
#endif

}  // namespace soothe
