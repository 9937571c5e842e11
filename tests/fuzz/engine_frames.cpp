// A fuzzed scene loaded into a fresh engine and played for a few frames,
// with a tap in the middle of the screen.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "core/Engine.h"

using namespace soothe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    EngineConfig c;
    c.dataDir = fuzz::dataDir();
    c.assetDir = fuzz::assetDir();
    c.width = 640;
    c.height = 360;
    Engine engine(c);
    fuzz::shareClips(engine.resources());
    engine.resources().addScene("Fuzz", std::move(doc));
    if (!engine.start("Fuzz", false)) return 0;
    // A bounded number of frames: a scene may ask for long waits.
    const Vec2 centre{320, 180};
    for (int i = 0; i < 12 && !engine.quitRequested(); ++i) {
        if (i == 3) engine.input().pointerDown(centre);
        if (i == 5) engine.input().pointerUp(centre);
        engine.step(1.0f / 60.0f);
    }
    DrawList list;
    engine.buildDrawList(list);
    return 0;
}
