/*
 * Stores the chosen colour in the GameManager singleton, where other scenes can read it, and puts
 * the matching picture on its own node. Start and choice both end in show(), which reads the
 * stored number back.
 */
#include "minigames/SlimeColour.h"

#include <string>

#include "core/GameManager.h"
#include "core/ListEntry.h"
#include "core/Log.h"
#include "core/SceneNode.h"
#include "core/Visual.h"

namespace soothe {

void SlimeColour::describe(Describer<SlimeColour>& d) {
    d.field("looks", &SlimeColour::looks);
    d.action("SlimeColorSeletion", &SlimeColour::SlimeColorSeletion);
}
SOOTHE_REGISTER(SlimeColour)

int32_t SlimeColour::current() { return GameManager::Instance().ItemColorSelect; }

void SlimeColour::onStart() { show(); }

void SlimeColour::SlimeColorSeletion(int32_t num) {
    // Colours count from 1: a lower number is refused and the stored one stays.
    if (num < 1) {
        Log::error("SlimeColour: no colour " + std::to_string(num));
        return;
    }
    GameManager::Instance().ItemColorSelect = num;
    show();
}

void SlimeColour::show() {
    if (looks.empty()) return;
    const Sprite* const* look = listEntry(looks, int64_t(current()) - 1, "looks");
    if (!look) return;
    if (auto* image = node()->getComponent<UIImage>())
        image->sprite = *look;
    else if (auto* r = node()->getComponent<SpriteRenderer>())
        r->sprite = *look;
}

}  // namespace soothe
