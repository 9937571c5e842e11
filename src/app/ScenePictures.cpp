#include "app/ScenePictures.h"

#include "core/Engine.h"
#include "render/Renderer.h"

namespace soothe {

ScenePictures::ScenePictures(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {
    engine_.sceneGate = [this](const std::string& scene) { return ready(scene); };
}

ScenePictures::~ScenePictures() { engine_.sceneGate = nullptr; }

bool ScenePictures::ready(const std::string& scene) {
    if (scene != holding_) {  // a new request (a later one replaces an earlier)
        holding_ = scene;
        pictures_ = engine_.resources().scenePictures(scene);
        held_ = 0;
    }
    if (!renderer_.prepare(pictures_) && ++held_ <= kMaxHeldFrames) return false;
    holding_.clear();
    pictures_.clear();
    return true;
}

}  // namespace soothe
