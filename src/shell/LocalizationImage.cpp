/*
 * Shows the sprite for the current language on the node's SpriteRenderer or, if it has none, on
 * its UIImage. onStart() applies the manager's language once; onFrame() compares it with the
 * remembered key and applies again only after a change.
 */
#include "shell/LocalizationImage.h"

#include "core/Log.h"
#include "core/SceneNode.h"
#include "core/Visual.h"
#include "shell/LocalizationManager.h"

namespace soothe {

void LocalizationImage::describe(Describer<LocalizationImage>& d) {
    d.state("key", &LocalizationImage::key);
    d.field("zh", &LocalizationImage::zh);
    d.field("en", &LocalizationImage::en);
}
SOOTHE_REGISTER(LocalizationImage)

void LocalizationImage::apply(bool logUiImage) {
    // An unknown code leaves the picture as it is, while a known one without a sprite assigned
    // sets null.
    const Sprite* pick = nullptr;
    if (key == LocalizationManager::chinese)
        pick = zh;
    else if (key == LocalizationManager::english)
        pick = en;
    else
        return;
    if (auto* sr = node()->getComponent<SpriteRenderer>()) {
        sr->sprite = pick;
        return;
    }
    if (logUiImage) Log::info(key == LocalizationManager::chinese ? "zhimag" : "enimag");
    if (auto* img = node()->getComponent<UIImage>()) img->sprite = pick;
}

void LocalizationImage::onStart() {
    key = LocalizationManager::GetInstance()->language;
    apply(false);
}

void LocalizationImage::onFrame() {
    const std::string& lang = LocalizationManager::GetInstance()->language;
    if (key == lang) return;
    key = lang;
    apply(true);
}

}  // namespace soothe
