#pragma once
// What the slime scenes share outside their toys: opening a side scene
// (after the punch sound, which the sound service keeps playing across
// the load), the store page of the game, and moving a node to a new parent
// without a jump on screen.

#include <string>

namespace soothe {

class Engine;
class SceneNode;

void openSlimeScene(Engine& engine, const char* scene);
// The store's details page of this app: `storeHost` + "/store/apps/details?"
// + the application id the platform reports. Opened through the app services.
void openStorePage(Engine& engine, const std::string& storeHost);
// Keeps world position, rotation about z and scale.
void reparentKeepingWorld(SceneNode* node, SceneNode* newParent);

}  // namespace soothe
