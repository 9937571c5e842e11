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
#include <unordered_set>

#include "core/Assets.h"
#include "core/ScreenFit.h"
#include "render/Image.h"
#include "render/SpriteCache.h"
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
#ifdef SOOTHE_HAS_RENDER
// Decodes the large pictures `list` shows (those that get a texture of their
// own, over half a sprite page), at the tier a width x height frame takes: the
// renderer's rule, a quarter more pixels per unit than 1080p takes 2x.
void decodeLargeAhead(const DrawList& list, int width, int height) {
    constexpr int kLarge = 1024;
    const float perUnit = float(height) / (2.0f * fitView(5.0f, width, height).halfHeight);
    const int tier = perUnit > 1.25f * kPixelsPerUnit ? 2 : 1;
    std::vector<std::string> files;
    std::unordered_set<const Sprite*> seen;
    for (const DrawItem& item : list.items) {
        const Sprite* s = item.kind == DrawKind::Text ? nullptr : item.sprite;
        if (s && !s->file.empty() && std::max(s->widthPx, s->heightPx) * tier > kLarge && seen.insert(s).second)
            files.push_back(render::SpriteCache::tierPath(s->file, tier));
    }
    render::decodeAhead(files);
}
#endif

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
        const bool first = !state->ctx;
        if (first) {
            // While the helper still makes the context, the frame's large pictures decode here.
            if (state->starting) {
                engine.buildDrawList(state->list);
                decodeLargeAhead(state->list, width, height);
            }
            auto ctx = state->starting ? std::move(state->starting) : std::make_unique<OffscreenContext>();
            if (!ctx->init(width, height, error)) {
                render::dropDecodedAhead();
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
        if (first) render::dropDecodedAhead();  // what the frame did not take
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
