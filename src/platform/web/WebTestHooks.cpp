// The ways into the page's game that only its test build has (scripts/web.sh
// links them into a second wasm for the browser tests and the benchmark): run
// a driver script as `--headless --script` does, find where a node shows, count
// the fingers held. The shipped page has none of them.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"
#include "core/Engine.h"
#include "platform/web/WebPage.h"

using namespace soothe;

extern "C" {

// Fingers the engine holds this frame.
EMSCRIPTEN_KEEPALIVE int soothe_touch_count() {
    Engine* e = web::liveEngine();
    return e ? e->input().touchCount() : 0;
}

// Where the live game shows a node, in the canvas's CSS pixels ("x,y"; ""
// when no such node is active), so the tests touch what a player would.
EMSCRIPTEN_KEEPALIVE const char* soothe_node_on_page(const char* path) {
    static std::string result;
    result.clear();
    Engine* e = web::liveEngine();
    SceneNode* n = e ? e->find(path) : nullptr;
    if (n && n->activeInHierarchy()) {
        int cssW = 0, cssH = 0;
        web::canvasCssSize(cssW, cssH);
        const Input& in = e->input();
        const Vec2 px = e->worldToScreen(n->worldPosition());
        const float sx = float(cssW) / float(std::max(in.screenWidth(), 1));
        const float sy = float(cssH) / float(std::max(in.screenHeight(), 1));
        result = std::to_string(px.x * sx) + "," + std::to_string((float(in.screenHeight()) - px.y) * sy);
    }
    return result.c_str();
}

// Runs a driver script as `soothe --headless --script FILE ARGS` would, on an
// engine of its own (prefs in a file of the page's memory unless ARGS names
// one); returns everything the run printed, then "exit\tCODE".
EMSCRIPTEN_KEEPALIVE const char* soothe_headless(const char* args, const char* script) {
    static std::string result;
    { std::ofstream("/tmp/script.txt") << script; }
    std::vector<std::string> words = {"soothe",   "--headless",      "--script", "/tmp/script.txt",
                                      "--prefs",  "/tmp/prefs.json", "--data",   web::kDataDir,
                                      "--assets", web::kAssetDir};
    std::istringstream split(args ? args : "");
    for (std::string w; split >> w;) words.push_back(w);
    std::remove("/tmp/prefs.json");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::ostringstream out;
    std::string error;
    int code = 2;
    if (auto o = parseOptions(int(argv.size()), argv.data(), error))
        code = runHeadless(*o, out);
    else
        out << "error\t" << error << "\n";
    result = out.str() + "exit\t" + std::to_string(code) + "\n";
    return result.c_str();
}

}  // extern "C"
