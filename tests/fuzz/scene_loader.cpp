// A scene file ({"nodes": [...]}) or a template file ({"root": {...}}) built
// into nodes against the game's registry, art and templates; nothing goes live.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/SceneLoader.h"

using namespace soothe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = [] {
        EngineConfig c;
        c.dataDir = fuzz::dataDir();
        c.assetDir = fuzz::assetDir();
        return new Engine(c);
    }();
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    try {
        SceneLoader loader(engine->resources(), engine->registry(), "fuzz.json");
        if (doc.is_object() && doc.contains("root"))
            loader.buildTemplate(doc);
        else
            loader.buildScene(doc);
    } catch (const DataError&) {
        // Refused with a message: the expected outcome for bad data.
    }
    return 0;
}
