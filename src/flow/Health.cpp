/*
 * Routes each start through the notice scene, picks the wait by store channel and then requests
 * the menu.
 */
#include "flow/Health.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/SceneNames.h"

namespace soothe {

void Health::describe(Describer<Health>& d) {
    d.field("health", &Health::health);
    d.action("DownHealth", &Health::DownHealth);
}
SOOTHE_REGISTER(Health)

namespace {
const StartupHook hook(&Health::Initialize);
}  // namespace

void Health::Initialize(Engine& engine) {
    // Without this test a start in the notice scene would load it a second time.
    if (engine.activeSceneName() != scenes::kHealth) engine.loadScene(scenes::kHealth);
}

void Health::onStart() {
    // Without a bridge there is no channel; the notice shows as on most stores.
    services::Bridge* bridge = services::host().bridge();
    const std::string channel = bridge ? bridge->getChannel() : std::string();
    if (channel != "none" && channel != "overseas" && channel != "hwedu") {
        if (health) health->setActive(true);
        invoke("DownHealth", 3.0f);
    } else {
        if (health) health->setActive(false);
        DownHealth();
    }
    // Written on both branches, so a saved language is replaced at each start: "overseas" gives
    // "en", while "none" and "hwedu" skip the notice but give "zh".
    engine().prefs().setString("lang", channel == "overseas" ? "en" : "zh");
}

void Health::DownHealth() { engine().loadScene(scenes::kMenu); }

}  // namespace soothe
