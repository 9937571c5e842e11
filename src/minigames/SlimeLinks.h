#pragma once
// What the slime scenes share outside their toys: the side scenes they open
// (each after the punch sound, which the sound service keeps playing across
// the load), the store page of the game, and moving a node to a new parent
// without a jump on screen.

#include <string>

namespace soothe {

class Engine;
class SceneNode;

inline constexpr const char* kSlimeHub = "MainMenuSlim";
inline constexpr const char* kSlimeSelection = "SlimeSelection";
inline constexpr const char* kSlimeStretchScene = "GVScene10Stratch";
inline constexpr const char* kSlimePressScene = "SlimePress";

void openSlimeScene(Engine& engine, const char* scene);
// The store's details page of this app: `storeHost` + "/store/apps/details?"
// + the application id the platform reports. Opened through the app services.
void openStorePage(Engine& engine, const std::string& storeHost);
// Keeps world position, rotation about z and scale.
void reparentKeepingWorld(SceneNode* node, SceneNode* newParent);

}  // namespace soothe
