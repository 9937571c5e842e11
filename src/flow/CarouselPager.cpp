/*
 * Each frame turns the pointer's state into at most one page step per press, then brings the dots
 * and arrows in line with the menu's page. The page number lives in the menu alone, so a page
 * turned by the arrows is picked up by the same comparison as one turned by a swipe.
 */
#include "flow/CarouselPager.h"

#include <cmath>

#include "core/Button.h"
#include "core/Engine.h"
#include "core/Visual.h"
#include "flow/ZUPScene2.h"

namespace soothe {

void CarouselPager::describe(Describer<CarouselPager>& d) {
    d.field("menu", &CarouselPager::menu);
    d.field("area", &CarouselPager::area);
    d.field("swipeDistance", &CarouselPager::swipeDistance);
    d.field("dots", &CarouselPager::dots);
    d.field("backward", &CarouselPager::backward);
    d.field("forward", &CarouselPager::forward);
    d.field("dotOn", &CarouselPager::dotOn);
    d.field("dotOff", &CarouselPager::dotOff);
    d.field("dimAlpha", &CarouselPager::dimAlpha);
}
SOOTHE_REGISTER(CarouselPager)

void CarouselPager::onFrame() {
    const Input& in = engine().input();
    const Vec3 p = engine().pointerWorld();
    const Vec3 c = node()->worldPosition();
    if (in.mouseButtonDown()) {
        // The area is centred on the node, so the default 17.78 by 5.2 accepts a press within 8.89
        // sideways and 2.6 up or down.
        tracking_ = std::fabs(p.x - c.x) < area.x / 2 && std::fabs(p.y - c.y) < area.y / 2;
        swiped_ = false;
        startX_ = p.x;
    }
    // A press at x 2.0 dragged to 0.5 travels -1.5, past the default 1.2, and pages forward;
    // swiped_ then blocks further steps until the next press.
    if (tracking_ && !swiped_ && in.mouseButton() && std::fabs(p.x - startX_) >= swipeDistance) {
        swiped_ = true;
        swipe(p.x - startX_);
    }
    if (!in.mouseButton()) tracking_ = false;
    showPage();
}

void CarouselPager::swipe(float dx) {
    if (!menu) return;
    ++swipes_;
    // The card under the finger was pressed; the drag takes that press back.
    if (menu->Scroll)
        for (auto& card : menu->Scroll->children())
            if (auto* b = card->getComponent<Button>()) b->cancelPress();
    // Dragging the strip left brings the next page in.
    if (dx < 0)
        menu->Forward();
    else
        menu->Backward();
}

void CarouselPager::showPage() {
    if (!menu) return;
    const int page = menu->currentPage();
    // shownPage_ starts at -1, so page 0 is also drawn the first time; afterwards the tweens start
    // only on a change.
    if (page == shownPage_) return;
    shownPage_ = page;
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;
        const bool on = int(i) == page;
        dots[i]->color = on ? dotOn : dotOff;
        engine().tweens().scale(dots[i]->node(), on ? 1.35f : 1.0f, 0.25f).setEase(Ease::OutBack);
    }
    // Cast before subtracting, so an empty MovePos gives -1 and page 0 dims both arrows.
    const int last = int(menu->MovePos.size()) - 1;
    auto dim = [this](UIImage* arrow, bool atEnd) {
        if (!arrow) return;
        const float a = atEnd ? dimAlpha : 1.0f;
        arrow->color.a = a;
        if (SceneNode* icon = arrow->node()->find("Icon"))
            if (auto* img = icon->getComponent<UIImage>()) img->color.a = a;
    };
    dim(backward, page <= 0);
    dim(forward, page >= last);
}

}  // namespace soothe
