/*
 * Puts the manager's text for the key into the node's Text. The value is looked up again each
 * frame and compared, so a changed key is picked up just like a changed language, and an unknown
 * key empties the label.
 */
#include "shell/LocalizationText.h"

#include "core/SceneNode.h"
#include "core/Visual.h"
#include "shell/LocalizationManager.h"

namespace soothe {

void LocalizationText::describe(Describer<LocalizationText>& d) { d.field("key", &LocalizationText::key); }
SOOTHE_REGISTER(LocalizationText)

void LocalizationText::onStart() {
    if (Text* label = node()->getComponent<Text>()) label->text = LocalizationManager::GetInstance()->GetValue(key);
}

void LocalizationText::onFrame() {
    Text* label = node()->getComponent<Text>();
    if (!label) return;
    std::string value = LocalizationManager::GetInstance()->GetValue(key);
    if (label->text != value) label->text = std::move(value);
}

}  // namespace soothe
