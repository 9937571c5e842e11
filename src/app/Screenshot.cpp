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
#include <unordered_map>

#include "core/Assets.h"
#include "render/Affine2.h"
#include "render/ArtTier.h"
#include "render/Image.h"
#include "render/SpriteCache.h"
#include "render/offscreen/OffscreenContext.h"
#endif

namespace soothe {

#ifdef SOOTHE_HAS_RENDER
// The offscreen context of a run's shots, and what they share.
struct ScreenshotStart {
    OffscreenContext ctx;
    bool begun = false;   // being made on a helper thread since beginScreenshots()
    bool made = false;    // init() went through
    std::string failure;  // set once the context could not be made
    DrawList list;
    // Pictures the first shot decoded at the size it showed them.
    std::unordered_map<const Sprite*, Vec2> shownAhead;
};
#else
struct ScreenshotStart {};
#endif

namespace {
#ifdef SOOTHE_HAS_RENDER
// Pictures over half an atlas page get a texture of their own, where the
// renderer takes pictures decoded ahead.
int largeSide() { return RenderOptions().atlasPageSize / 2; }

// The largest size each picture of `list` shows at on a width x height frame
// (only the large ones when `large`).
std::unordered_map<const Sprite*, Vec2> shownSizes(const DrawList& list, int width, int height, bool large) {
    const int tier = render::artTier(width, height);
    const Affine2 views[2] = {render::frameView(list.camera, width, height, false),
                              render::frameView(list.camera, width, height, true)};
    std::unordered_map<const Sprite*, Vec2> shown;
    for (const DrawItem& item : list.items) {
        const Sprite* s = item.kind == DrawKind::Text ? nullptr : item.sprite;
        if (!s || s->file.empty() || (large && std::max(s->widthPx, s->heightPx) * tier <= largeSide())) continue;
        const Vec2 px = render::shownPixels(views[item.ui ? 1 : 0] * item.transform, width, height);
        Vec2& most = shown[s];
        most = {std::max(most.x, px.x), std::max(most.y, px.y)};
    }
    return shown;
}

// Decodes the large pictures the first shot shows while the helper still
// makes the context: at the size shown where that is large too (it then
// shows about a pixel a pixel), else whole, as the renderer would.
void decodeLargeAhead(ScreenshotStart& state, int width, int height) {
    const float large = float(largeSide());
    state.shownAhead = shownSizes(state.list, width, height, true);
    const int tier = render::artTier(width, height);
    std::vector<render::AheadPicture> pictures;
    for (auto it = state.shownAhead.begin(); it != state.shownAhead.end();) {
        const Sprite& sprite = *it->first;
        const std::string file = render::SpriteCache::tierPath(sprite.file, tier);
        const int scale = file == sprite.file ? 1 : 2, w = sprite.widthPx * scale, h = sprite.heightPx * scale;
        int toW = w, toH = h;
        if (std::max(it->second.x, it->second.y) > large) render::aheadSize(w, h, it->second.x, it->second.y, toW, toH);
        if (toW != w || toH != h) {
            pictures.push_back({file, it->second.x, it->second.y});
            ++it;
        } else {
            pictures.push_back({file});
            it = state.shownAhead.erase(it);  // whole: nothing to read again later
        }
    }
    render::decodeAhead(pictures);
}

// Whether `list` shows a picture of the first shot larger than that shot did
// (a zoom): its texture may be of the size shown then.
bool showsLargerThanAhead(const ScreenshotStart& state, int width, int height) {
    if (state.shownAhead.empty()) return false;
    for (const auto& [sprite, px] : shownSizes(state.list, width, height, true)) {
        const auto it = state.shownAhead.find(sprite);
        if (it != state.shownAhead.end() && (px.x > it->second.x * 1.01f || px.y > it->second.y * 1.01f)) return true;
    }
    return false;
}

void renderError(const std::string& line) { Log::error(line); }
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

std::shared_ptr<ScreenshotStart> beginScreenshots(const std::string& scriptFile, int width, int height) {
#ifdef SOOTHE_HAS_RENDER
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scriptFile, ec) || !takesShots(scriptFile)) return nullptr;
    auto started = std::make_shared<ScreenshotStart>();
    started->ctx.beginInit(OffscreenBackend::Auto, width, height);
    started->begun = true;
    return started;
#else
    (void)scriptFile;
    (void)width;
    (void)height;
    return nullptr;
#endif
}

std::function<bool(const std::string&, std::string&)> makeScreenshotter(Engine& engine, int width, int height,
                                                                        std::shared_ptr<ScreenshotStart> started) {
#ifdef SOOTHE_HAS_RENDER
    auto state = started ? std::move(started) : std::make_shared<ScreenshotStart>();
    return [&engine, width, height, state](const std::string& file, std::string& error) {
        if (!state->failure.empty()) {
            error = state->failure;
            return false;
        }
        const bool first = !state->made;
        if (first) {
            // While the helper still makes the context, the frame's large
            // pictures decode here; then they go on the GPU from here while
            // the helper compiles the shaders.
            if (state->begun) {
                engine.buildDrawList(state->list);
                decodeLargeAhead(*state, width, height);
                state->ctx.preload(state->list, &renderError);
            }
            if (!state->ctx.init(width, height, error)) {
                render::dropDecodedAhead();
                state->failure = error;
                return false;
            }
            state->ctx.renderer().setLog(&renderError);
            state->made = true;
        }
        engine.buildDrawList(state->list);
        if (!first && showsLargerThanAhead(*state, width, height)) {
            // Every picture is read again, at its own size.
            state->ctx.renderer().releaseTextures();
            state->shownAhead.clear();
        }
        // Through a name of its own: a full disk leaves no half picture under the real name.
        const std::string part = file + ".part-" + std::to_string(::getpid());
        const bool shot = state->ctx.shot(state->list, part, error);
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
