#pragma once
// A GL ES 2 context with no window and no display server, current on the
// calling thread while the object lives.

#include <memory>
#include <string>

namespace soothe::render {

class HeadlessGl {
public:
    virtual ~HeadlessGl() = default;
    virtual const char* name() const = 0;
    // Other contexts may have been made current in between.
    virtual bool makeCurrent() = 0;
    // Leaves this thread with no current context, so another can take it.
    virtual void releaseCurrent() = 0;
    // A second context sharing this one's textures, current nowhere yet:
    // another thread loads pictures through it while this one works.
    virtual std::unique_ptr<HeadlessGl> shared(std::string& err) {
        err = "no shared context here";
        return nullptr;
    }
};

using HeadlessMaker = std::unique_ptr<HeadlessGl> (*)(std::string& err);
// SDL's "offscreen" video driver (EGL pbuffers underneath), through whoever
// brings SDL into the program: linking SdlHeadless.cpp sets it, and the game
// binary sets a maker that loads its window module (SDL and its libraries
// load only when a window or this driver is asked for). Unset, it fails.
void setSdlHeadless(HeadlessMaker make);
std::unique_ptr<HeadlessGl> createSdlHeadless(std::string& err);
// The maker SdlHeadless.cpp holds (what the window module hands out).
std::unique_ptr<HeadlessGl> makeSdlHeadless(std::string& err);
// Plain EGL: Mesa's surfaceless platform, else an EGL device, else the default display.
std::unique_ptr<HeadlessGl> createEglHeadless(std::string& err);

}  // namespace soothe::render
