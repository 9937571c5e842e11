// Where a toy's reward coins land: in front of the toy's art and clear of
// every button on screen, at the phone and tablet shapes. The coins land
// anywhere in a fixed box below "CoinSet", so the whole box is checked.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Visual.h"
#include "minigames/DessertStudio.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/Screen7.h"
#include "minigames/SlimeGoal.h"
#include "minigames/SlimeSteps.h"
#include "support/Fixture.h"
#include "support/RunServices.h"
#include "touch/PressButton.h"

namespace soothe::test {
namespace {

struct CoinShape {
    const char* name;
    int w, h;
};
constexpr CoinShape kCoinShapes[] = {{"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"4:3", 1600, 1200}};
// The toys, then the slime house's stretching screen (its pressing screen pays none).
constexpr const char* kCoinToys[] = {"ZUPScene6",    "ZUPScene5",    "ZUPScene3",     "ZUPScene4",
                                     "ZuplyScreen7", "ZuplyScreen9", "DessertStudio", "GVScene10Stratch"};

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// The picture of a node: its sprite or UI image, centred on it.
bool pictureOf(const SceneNode& n, Rect& out) {
    Vec2 size{0, 0};
    if (auto* img = n.getComponent<UIImage>()) {
        size = img->drawSize();
    } else if (auto* r = n.getComponent<SpriteRenderer>(); r && r->sprite) {
        size = r->size.x > 0 ? r->size : r->sprite->sizeUnits();
    }
    if (size.x <= 0) return false;
    const Vec3 p = n.worldPosition();
    const Vec3 s = n.lossyScale();
    const float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
    out = {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
    return hw > 0.05f && hh > 0.05f;
}

void collectButtons(const SceneNode& n, std::vector<std::pair<std::string, Rect>>& out) {
    if (!n.activeInHierarchy()) return;
    Rect r;
    const bool button = n.getComponent<Button>() || n.getComponent<PressButton>();
    if (button && pictureOf(n, r)) out.emplace_back(n.name, r);
    for (auto& c : n.children()) collectButtons(*c, out);
}

class RewardCoinsTest : public EngineTest {
protected:
    // As at the end of a play: the choice bar gone, the studio at its last
    // step, the slime punched until it bursts.
    void toEnd(MiniGameFrame* frame) {
        if (engine().activeSceneName() == "ZuplyScreen7") {
            node("Color2")->getComponent<Button>()->click();
            seconds(1);
            frame->ActiveBarturnOff();
            engine().findObjectOfType<SlimeSteps>()->StartPunching();
            frames(1);
            for (int i = 0; i < 51; ++i)
                gestures().tap(
                    engine().worldToScreen(node("Targets/Box" + std::to_string(i % 4 + 1))->worldPosition()));
            return;
        }
        if (SceneNode* first = engine().find("Canvas/Bar/Item1")) {
            first->getComponent<Button>()->click();  // a choice takes the bar away
            seconds(1);
        }
        frame->ActiveBarturnOff();
        if (auto* studio = engine().findObjectOfType<DessertStudio>())
            for (int i = 0; i < 8; ++i) studio->NextStep();
        seconds(1);
        frame->Blast();
    }
    // As when the goal is reached: on the pressing screen its end buttons are in too.
    void toGoal(SlimeGoal* goal) {
        if (auto* press = engine().findObjectOfType<Screen7>()) press->BtnCall();
        for (int i = 0; i < goal->goal; ++i) goal->Advance();
    }
};

TEST_F(RewardCoinsTest, TheCoinsLandInFrontOfTheToyAndClearOfEveryButton) {
    for (const CoinShape& shape : kCoinShapes) {
        for (const char* toy : kCoinToys) {
            SCOPED_TRACE(std::string(toy) + " at " + shape.name);
            engine().input().setScreenSize(shape.w, shape.h);
            addRunServices(engine());
            ASSERT_TRUE(engine().loadSceneNow(toy));
            frames(1);
            auto* frame = engine().findObjectOfType<MiniGameFrame>();
            auto* goal = engine().findObjectOfType<SlimeGoal>();
            ASSERT_TRUE(frame || goal);
            if (frame)
                toEnd(frame);
            else
                toGoal(goal);
            seconds(5);  // the end buttons are in and the panel has gone
            SceneNode* set = node("CoinSet");
            ASSERT_EQ(set->childCount(), 5u);
            // The landing box, grown by a coin's half size.
            Rect coin;
            ASSERT_TRUE(pictureOf(*set->children().front(), coin));
            const float r = (coin.x1 - coin.x0) / 2;
            const Vec3 lo = set->worldPosition() + Vec3{-3, -2, 0} * set->lossyScale().x;
            const Vec3 hi = set->worldPosition() + Vec3{3, -1, 0} * set->lossyScale().x;
            const Rect box{lo.x - r, lo.y - r, hi.x + r, hi.y + r};
            std::vector<std::pair<std::string, Rect>> buttons;
            for (auto& root : engine().roots()) collectButtons(*root, buttons);
            for (const auto& [name, rect] : buttons)
                EXPECT_FALSE(box.overlaps(rect)) << "coins " << box << " over " << name << " " << rect;
            // Nothing of the toy drawn where they land hides them.
            const int coinOrder = set->children().front()->getComponent<SpriteRenderer>()->sortingOrder;
            std::vector<const SceneNode*> stack;
            for (auto& root : engine().roots()) stack.push_back(root.get());
            while (!stack.empty()) {
                const SceneNode* n = stack.back();
                stack.pop_back();
                if (n == set || !n->activeInHierarchy()) continue;
                for (auto& c : n->children()) stack.push_back(c.get());
                auto* look = n->getComponent<SpriteRenderer>();
                Rect at;
                if (look && look->enabled() && look->color.a > 0 && pictureOf(*n, at) && at.overlaps(box)) {
                    EXPECT_LT(look->sortingOrder, coinOrder) << n->name << " covers the coins";
                }
            }
        }
    }
}

}  // namespace
}  // namespace soothe::test
