// data/build.json, the build order of scenes, read as the game and the data
// check read it.
#include <ostream>
#include <sstream>

#include "FuzzSupport.h"
#include "app/DataCheck.h"
#include "app/Options.h"
#include "core/Resources.h"

using namespace soothe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::scratch();
    fuzz::writeFile(dir / "build.json", {reinterpret_cast<const char*>(data), size});
    Resources res(dir, fuzz::assetDir());
    for (const auto& name : res.buildOrder()) {
        (void)res.sceneExists(name);
        (void)res.scenePath(name);
    }
    Options o;
    o.dataDir = dir.string();
    o.assetDir = fuzz::assetDir();
    std::ostringstream out;
    const int code = checkData(o, out);
    if (code != 0 && code != 1) fuzz::broken("data check exit code " + std::to_string(code));
    return 0;
}
