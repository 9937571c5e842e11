/*
 * Switches a scene's hint node by name, and bounces a node's size with one linear tween that
 * shapes both humps itself.
 */
#include "minigames/ToyHint.h"

#include <cmath>
#include <memory>

#include "core/Engine.h"

namespace soothe {

void showHint(Engine& engine, const char* name, bool shown) {
    if (SceneNode* hint = engine.find(name, true)) hint->setActive(shown);
}

void nudge(Engine& engine, SceneNode* node, float grow) {
    if (!node) return;
    const Vec3 rest = node->localScale;
    auto written = std::make_shared<Vec3>(rest);
    engine.tweens()
        .custom(node, 0, 1, kNudgeSeconds,
                [node, rest, written, grow](float t) {
                    // The last scale written is kept to compare with: a difference means something
                    // else has set the size, and writing on would fight it.
                    if (node->localScale != *written) return;
                    // Two humps, each quick out and eased back.
                    const float hump = std::sin(float(M_PI) * std::fmod(t * 2, 1.0f));
                    // With grow 1.06 the peaks of 1.06 come at t 0.25 and 0.75.
                    const float k = t >= 1 ? 1 : 1 + (grow - 1) * hump;
                    *written = Vec3{rest.x * k, rest.y * k, rest.z};
                    node->localScale = *written;
                })
        .setEase(Ease::Linear);
}

}  // namespace soothe
