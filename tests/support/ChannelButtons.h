#pragma once
// The menu's optional buttons as a small scene, for the channel tables of the
// desktop tests and the JVM tests alike.

#include <nlohmann/json.hpp>
#include <string>

#include "support/Fixture.h"

namespace soothe::test {

inline const char* const kButtons[] = {"REWARD", "ORDER", "MOREGAME", "YINSI", "KEFU", "EXIT", "AGE", "LANG"};

// One node per optional button, named after it; the age badge has its "img"
// and "Text" children; with the bridge, the game's host services node too.
inline Json buttonScene(bool withBridge) {
    Json nodes = Json::array({cameraNode("Main Camera")});
    if (withBridge) nodes.push_back(Json::parse(R"({"template": "HostServices"})"));
    for (const char* b : kButtons) {
        Json n = {{"name", b}, {"components", Json::array({{{"type", "ButtonMgr"}, {"name", b}}})}};
        if (std::string(b) == "AGE")
            n["children"] = Json::parse(R"([{"name": "img", "components": [{"type": "UIImage", "sprite": "coin"}]},
                                           {"name": "Text", "components": [{"type": "Text"}]}])");
        nodes.push_back(n);
    }
    return {{"nodes", nodes}};
}

}  // namespace soothe::test
