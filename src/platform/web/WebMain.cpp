// The game in a browser page: a WebGL 1 canvas filling the page, touches and
// the mouse, Web Audio, prefs in local storage and the page's host.js as the
// host application. The browser's animation frames drive the game's
// runtime (app/Runtime). The page's test build adds its ways in
// (WebTestHooks.cpp); the shipped page has none.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "app/Runtime.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/ScreenFit.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPrefsStorage.h"
#include "render/Renderer.h"
#include "standins/HostCallbacks.h"

namespace soothe {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;  // sharper than this only costs fill rate on phones

// clang-format off
EM_JS(void, js_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(double, js_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// clang-format on

class WebClock : public Clock {
public:
    double seconds() const override { return emscripten_get_now() / 1000.0; }
};

// The page's platform and its runtime; lives as long as the page.
struct WebGame {
    Options options;
    web::WebPrefsStorage prefs;
    PosixGameFiles files{""};
    WebClock clock;
    web::WebAudio audio;
    web::WebHaptics haptics;
    web::WebApp app{[this](int) { stopped = true; }};
    web::WebHost host{app, [](const std::string& line) { std::cout << "engine\t" << line << std::endl; }};
    Renderer renderer;
    std::unique_ptr<web::WebInput> input;
    std::unique_ptr<Runtime> runtime;
    bool sound = false, stopped = false, drawn = false;
    int cssW = 0, cssH = 0;

    Engine& engine() { return runtime->engine(); }

    // Touches and clicks land where the game drew: the whole canvas is its screen.
    Vec2 toScreen(Vec2 css) {
        const Input& in = engine().input();
        return windowToScreen(css, cssW, cssH, in.screenWidth(), in.screenHeight());
    }

    // Keeps the canvas's pixels matching its size on the page.
    void fitCanvas(int& fbW, int& fbH) {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        cssW = int(w);
        cssH = int(h);
        const double ratio = std::min(js_pixel_ratio(), kMaxPixelRatio);
        fbW = std::max(1, int(w * ratio + 0.5));
        fbH = std::max(1, int(h * ratio + 0.5));
        int curW = 0, curH = 0;
        emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
        if (curW != fbW || curH != fbH) emscripten_set_canvas_element_size(kCanvas, fbW, fbH);
    }

    void frame() {
        if (stopped) {
            emscripten_cancel_main_loop();
            return;
        }
        int fbW = 0, fbH = 0;
        fitCanvas(fbW, fbH);
        renderer.setScreen(fbW, fbH);
        const ScreenSize screen = screenPixels(fbW, fbH, options.width, options.height);
        engine().input().setScreenSize(screen.width, screen.height);
        if (!runtime->frame()) stopped = true;
        if (!drawn) {
            drawn = true;
            js_first_frame();
        }
    }
};

WebGame* game = nullptr;

// A hidden page is the phone's background: the game pauses until it shows again.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!game || !game->runtime) return false;
    if (e->hidden) {
        game->input->releaseAll();
        game->runtime->pause();
    } else {
        game->runtime->resume();
    }
    return false;
}

// Escape is the Back key, as on the desktop.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!game || !game->runtime || e->repeat || std::strcmp(e->key, "Escape") != 0) return false;
    game->runtime->back();
    return true;
}

bool openContext(std::string& err) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    a.alpha = false;
    a.depth = false;
    a.stencil = true;  // masks
    a.antialias = false;
    a.premultipliedAlpha = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        err = "this browser offers no WebGL with a stencil buffer";
        return false;
    }
    return true;
}

}  // namespace

namespace web {
Engine* liveEngine() { return game && game->runtime ? &game->engine() : nullptr; }
void canvasCssSize(int& w, int& h) {
    w = game ? game->cssW : 0;
    h = game ? game->cssH : 0;
}
}  // namespace web
}  // namespace soothe

using namespace soothe;

extern "C" {

// The page's way back into the game: only the bridge's two callbacks are delivered.
EMSCRIPTEN_KEEPALIVE int soothe_host_callback(const char* method) {
    return game && game->runtime && deliverHostCallback(game->engine(), method) ? 1 : 0;
}

// A sound the page fetched after the first frame (the music) is in its file
// now; it plays from where its voices are (silence until then).
EMSCRIPTEN_KEEPALIVE int soothe_sound_arrived(const char* name) {
    if (!game || !game->runtime || !game->engine().resources().reloadClip(name)) return 0;
    Log::info(std::string("sound ") + name + " in");
    return 1;
}

// The second package came in after the toys began: pictures that could not
// be read before it are read again at their next draw.
EMSCRIPTEN_KEEPALIVE int soothe_pictures_arrived() {
    if (!game || !game->runtime) return 0;
    game->renderer.retryMissingPictures();
    Log::info("pictures of the second package in");
    return 1;
}

}  // extern "C"

int main() {
    Log::addSink(
        [](LogLevel level, const std::string& text) { std::cout << logLevelName(level) << "\t" << text << std::endl; });
    game = new WebGame;  // lives as long as the page
    WebGame& g = *game;
    g.options.dataDir = web::kDataDir;
    g.options.assetDir = web::kAssetDir;
    std::string err;
    if (!openContext(err) || !g.renderer.init(err)) {
        std::cerr << "soothe: " << err << std::endl;
        return 1;
    }
    g.renderer.setLog([](const std::string& line) { Log::error(line); });
    g.input = std::make_unique<web::WebInput>([&g](Vec2 css) { return g.toScreen(css); });
    g.input->attach(kCanvas);
    emscripten_set_visibilitychange_callback(nullptr, false, onVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, onKey);
    g.sound = g.audio.open(err);
    if (!g.sound) Log::error(err);

    Platform platform;
    platform.prefs = &g.prefs;
    platform.files = &g.files;
    platform.clock = &g.clock;
    platform.sound = g.sound ? &g.audio : nullptr;
    platform.input = g.input.get();
    platform.host = &g.host;
    platform.app = &g.app;
    platform.haptics = &g.haptics;
    g.runtime = std::make_unique<Runtime>(g.options, platform, nullptr);
    // The page's device asks for sound as it plays, however many steps a frame ran.
    g.engine().audio().setDemand(g.sound);
    g.engine().onSceneLoaded = [](const std::string& name) { std::cout << "engine\tscene " << name << std::endl; };
    if (!g.runtime->start(err)) {
        std::cerr << "soothe: " << err << std::endl;
        return 2;
    }
    g.runtime->draw = [&g] { g.renderer.draw(g.runtime->drawList()); };
    // Pictures the last frame did not draw are let go; they load again on use.
    g.runtime->onLowMemory([&g] { g.renderer.releaseUnused(); });
    emscripten_set_main_loop_arg([](void* p) { static_cast<WebGame*>(p)->frame(); }, &g, 0, false);
    return 0;
}
