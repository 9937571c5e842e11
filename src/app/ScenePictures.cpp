#include "app/ScenePictures.h"

#include "core/Engine.h"
#include "render/Renderer.h"

namespace soothe {

const std::multimap<std::string, std::string>& ScenePictures::madeInCode() {
    static const std::multimap<std::string, std::string> made = {
        {"ZUPScene2", "LoadingCanvas"},     // the fade before a toy
        {"MiniGameFrame", "CompleteProj"},  // a toy's end panel
        {"CoinBuyer", "GoldDailouge"},      // the coin shop's question
        {"Camera", "TapFeedback"},          // the puff under a finger, in every scene
    };
    return made;
}

ScenePictures::ScenePictures(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {
    engine_.sceneGate = [this](const std::string& scene) { return ready(scene); };
}

ScenePictures::~ScenePictures() { engine_.sceneGate = nullptr; }

bool ScenePictures::ready(const std::string& scene) {
    if (scene != holding_) {  // a new request (a later one replaces an earlier)
        holding_ = scene;
        pictures_ = engine_.resources().scenePictures(scene, madeInCode());
        held_ = 0;
    }
    if (!renderer_.prepare(pictures_) && ++held_ <= kMaxHeldFrames) return false;
    pictures_.clear();
    holding_.clear();
    return true;
}

}  // namespace soothe
