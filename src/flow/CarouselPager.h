#pragma once
// Around the level carousel: a horizontal swipe over it pages it with the
// same Forward / Backward steps as the arrows, dots show the current page, and
// an arrow that cannot go further is dimmed (it still answers a tap). A swipe
// cancels the card press it started on, so a drag never opens a level.

#include <vector>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class UIImage;
class ZUPScene2;

class CarouselPager : public Behaviour {
public:
    ZUPScene2* menu = nullptr;
    Vec2 area{17.78f, 5.2f};     // swipe area around this node, world units
    float swipeDistance = 1.2f;  // world units of sideways travel that make a swipe
    std::vector<UIImage*> dots;  // one per page, in page order
    UIImage* backward = nullptr;
    UIImage* forward = nullptr;
    Color dotOn{1, 0.62f, 0.77f, 1};
    Color dotOff{1, 1, 1, 0.75f};
    float dimAlpha = 0.4f;

    int swipes() const { return swipes_; }

    void onFrame() override;
    static void describe(Describer<CarouselPager>& d);

private:
    void swipe(float dx);
    void showPage();
    bool tracking_ = false;
    bool swiped_ = false;
    float startX_ = 0;
    int swipes_ = 0;
    int shownPage_ = -1;
};

}  // namespace soothe
