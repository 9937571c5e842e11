#pragma once
// Holds a requested scene back while its pictures decode off the frame and
// go to the GPU a few a frame, the current scene playing on meanwhile; so
// the frame that shows the new scene has its pictures at hand. A scene is
// held for at most kMaxHeldFrames: then it loads, and a frame that draws a
// picture still on its way waits for that one. Once the scene plays, its
// pictures follow the renderer's rules: those not drawn for a while go
// (keeping all of them would hold pictures never shown, and a tour would
// not come back to the menu's memory). The headless driver has no such
// gate: its scenes load in the frame that asks, as the scripts expect.

#include <map>
#include <string>
#include <vector>

#include "core/Assets.h"

namespace soothe {

class Engine;
class Renderer;

class ScenePictures {
public:
    static constexpr int kMaxHeldFrames = 60;  // a second of game steps

    // Sets the engine's scene gate; both must outlive this.
    ScenePictures(Engine& engine, Renderer& renderer);
    ~ScenePictures();  // unsets it
    ScenePictures(const ScenePictures&) = delete;
    ScenePictures& operator=(const ScenePictures&) = delete;

    // Templates that behaviours make by name, by the component type that
    // makes them (the scene data names the others).
    static const std::multimap<std::string, std::string>& madeInCode();
    // The scene held back now; empty when none.
    const std::string& holding() const { return holding_; }

private:
    bool ready(const std::string& scene);

    Engine& engine_;
    Renderer& renderer_;
    std::string holding_;
    std::vector<const Sprite*> pictures_;
    int held_ = 0;
};

}  // namespace soothe
