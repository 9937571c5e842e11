/*
 * Stateless helpers: one changes scene, one opens a web page, and one moves a node within the
 * tree, working from its world placement.
 */
#include "minigames/SlimeLinks.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/WebAddress.h"

namespace soothe {

void openSlimeScene(Engine& engine, const char* scene) {
    services::shell().PlaySfx("SlimePunch");
    engine.loadScene(scene);
}

void openStorePage(Engine& engine, const std::string& storeHost) {
    AppServices* app = engine.app();
    if (!app) {
        Log::warn("No app services: the store page cannot be opened");
        return;
    }
    const std::string url = storeHost + "/store/apps/details?" + app->applicationId();
    // storeHost is scene data: held to the same rule as the links table.
    if (std::string why; !webAddress(url, why)) {
        Log::error("Store page " + url + " not opened: " + why);
        return;
    }
    app->openUrl(url);
}

void reparentKeepingWorld(SceneNode* node, SceneNode* newParent) {
    SceneNode* old = node->parent();
    // Without a new parent, or with the same one, the node stays as it is.
    if (!newParent || old == newParent) return;
    if (!old) {
        Log::error("\"" + node->name + "\" must sit below another node to change its parent");
        return;
    }
    // World values are read before the detach, because the old ancestors shape them.
    const Vec3 position = node->worldPosition();
    const float rotation = node->worldRotationZ();
    const Vec3 scale = node->lossyScale();
    std::unique_ptr<SceneNode> moved = old->detach(node);
    SceneNode* n = newParent->addChild(std::move(moved));
    n->setWorldPosition(position);
    // Local rotation is what the parent does not supply: a world angle of 30 below a parent at 10
    // needs 20.
    n->localEuler.z = rotation - newParent->worldRotationZ();
    const Vec3 parentScale = newParent->lossyScale();
    // A parent axis scaled to 0 cannot be divided by, so the world scale is used unchanged there.
    auto ratio = [](float s, float p) { return p != 0 ? s / p : s; };
    n->localScale = {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)};
}

}  // namespace soothe
