/*
 * Builds one entry per sprite from a template at start, and points each entry's button at
 * ButtonClick, which forwards the entry's number as a message. The counter is raised before an
 * entry is built, so inside the loop a is the 1-based number and a - 1 the list index.
 */
#include "touch/NQXXX_ScrollGenrator.h"

#include "core/Button.h"
#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void NQXXX_ScrollGenrator::describe(Describer<NQXXX_ScrollGenrator>& d) {
    d.field("ScrollItemPrefab", &NQXXX_ScrollGenrator::ScrollItemPrefab);
    d.field("IsChildSpriteChange", &NQXXX_ScrollGenrator::IsChildSpriteChange);
    d.field("SetToChild", &NQXXX_ScrollGenrator::SetToChild);
    d.field("ItemImageList", &NQXXX_ScrollGenrator::ItemImageList);
    d.field("ScriptObject", &NQXXX_ScrollGenrator::ScriptObject);
    d.field("methodName", &NQXXX_ScrollGenrator::methodName);
    d.field("itemSpacing", &NQXXX_ScrollGenrator::itemSpacing);
    d.state("a", &NQXXX_ScrollGenrator::a);
    d.action("ButtonClick", &NQXXX_ScrollGenrator::ButtonClick);
}
SOOTHE_REGISTER(NQXXX_ScrollGenrator)

void NQXXX_ScrollGenrator::onStart() {
    Engine& e = engine();
    // The counter is not reset here, so the loop goes on from its current value.
    while (a < int32_t(ItemImageList.size())) {
        a += 1;
        SceneNode* entry = e.instantiate(ScrollItemPrefab.path, SetToChild);
        if (!entry) return;
        SceneNode* imageNode = IsChildSpriteChange && entry->childCount() > 0 ? entry->child(0) : entry;
        if (auto* image = imageNode->getComponent<UIImage>()) image->sprite = ItemImageList[size_t(a - 1)];
        entry->localScale = {1, 1, 1};
        // With itemSpacing {0, -2}, the third entry (a = 3) sits at y = -2 × 2 = -4.
        entry->localPosition = {itemSpacing.x * float(a - 1), itemSpacing.y * float(a - 1), 0};
        const Sprite* first = ItemImageList.front();
        entry->name = (first ? first->name : std::string()) + std::to_string(a);
        // The handler is named by string, which must match the action registered in describe.
        if (auto* button = entry->getComponent<Button>()) button->onClick.push_back({node(), "ButtonClick", a});
    }
}

void NQXXX_ScrollGenrator::ButtonClick(int32_t val) {
    if (ScriptObject) engine().sendMessage(ScriptObject, methodName, val);
}

}  // namespace soothe
