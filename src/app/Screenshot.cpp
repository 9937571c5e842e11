#include "app/Screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Engine.h"
#include "core/Log.h"

#ifdef SOOTHE_HAS_RENDER
#include "render/offscreen/OffscreenContext.h"
#endif

namespace soothe {

#ifdef SOOTHE_HAS_RENDER
struct ScreenshotStart {
    std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
};
#else
struct ScreenshotStart {};
#endif

namespace {
// Whether a line of the script is a `shot` command (a look at the first word only).
bool takesShots(const std::string& scriptFile) {
    std::ifstream in(scriptFile);
    std::string line;
    for (size_t lines = 0; lines < 100000 && std::getline(in, line); ++lines) {
        const size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, 4, "shot") == 0 &&
            (line.size() == at + 4 || line[at + 4] == ' ' || line[at + 4] == '\t'))
            return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<ScreenshotStart> beginScreenshots(const std::string& scriptFile) {
#ifdef SOOTHE_HAS_RENDER
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scriptFile, ec) || !takesShots(scriptFile)) return nullptr;
    auto started = std::make_shared<ScreenshotStart>();
    started->ctx->beginInit();
    return started;
#else
    (void)scriptFile;
    return nullptr;
#endif
}

std::function<bool(const std::string&, std::string&)> makeScreenshotter(Engine& engine, int width, int height,
                                                                        std::shared_ptr<ScreenshotStart> started) {
#ifdef SOOTHE_HAS_RENDER
    struct State {
        std::unique_ptr<OffscreenContext> ctx, starting;
        std::string failure;  // set once the context could not be made
        DrawList list;
    };
    auto state = std::make_shared<State>();
    if (started) state->starting = std::move(started->ctx);
    return [&engine, width, height, state](const std::string& file, std::string& error) {
        if (!state->failure.empty()) {
            error = state->failure;
            return false;
        }
        if (!state->ctx) {
            auto ctx = state->starting ? std::move(state->starting) : std::make_unique<OffscreenContext>();
            if (!ctx->init(width, height, error)) {
                state->failure = error;
                return false;
            }
            ctx->renderer().setLog([](const std::string& line) { Log::error(line); });
            state->ctx = std::move(ctx);
        }
        engine.buildDrawList(state->list);
        // Through a name of its own: a full disk leaves no half picture under the real name.
        const std::string part = file + ".part-" + std::to_string(::getpid());
        const bool shot = state->ctx->shot(state->list, part, error);
        if (shot && std::rename(part.c_str(), file.c_str()) == 0) return true;
        if (shot) error = "cannot rename " + part + " to " + file + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    };
#else
    (void)engine;
    (void)width;
    (void)height;
    (void)started;
    return [](const std::string&, std::string& error) {
        error = "this build has no renderer";
        return false;
    };
#endif
}

}  // namespace soothe
