#include "app/Screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Engine.h"
#include "core/Log.h"

#ifdef SOOTHE_HAS_RENDER
#include "render/offscreen/OffscreenContext.h"
#endif

namespace soothe {

std::function<bool(const std::string&, std::string&)> makeScreenshotter(Engine& engine, int width, int height) {
#ifdef SOOTHE_HAS_RENDER
    struct State {
        std::unique_ptr<OffscreenContext> ctx;
        std::string failure;  // set once the context could not be made
        DrawList list;
    };
    auto state = std::make_shared<State>();
    return [&engine, width, height, state](const std::string& file, std::string& error) {
        if (!state->failure.empty()) {
            error = state->failure;
            return false;
        }
        if (!state->ctx) {
            auto ctx = std::make_unique<OffscreenContext>();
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
    return [](const std::string&, std::string& error) {
        error = "this build has no renderer";
        return false;
    };
#endif
}

}  // namespace soothe
