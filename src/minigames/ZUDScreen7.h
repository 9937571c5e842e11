#pragma once
// The slime-mixing toy ("ZuplyScreen7"): pick a colour (the big slime drops
// in), tip the bowl, and punch the slime on its four target boxes. Every
// began touch on a box leaves a splat (spread over the slime, never piled on
// one spot) and fills the bar; after 50 the next
// touch breaks it: it shrinks away, five blobs fly, the frame's coin reward
// is paid and the end buttons slide in. Rest starts a new punching cycle.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUDScreen7 : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUDScreen7() : MiniGameFrame(frameSettings()) {}

    std::vector<const Sprite*> ColorSpriteClick;          // splat per colour for "Box1"-"Box3"
    std::vector<const Sprite*> FrontColorSpriteClick;     // splat per colour for "Box4"
    TemplateRef clickIns;                                 // one splat
    std::vector<const Sprite*> SlimeBigLayer;             // big slime per colour, also the blobs
    SceneNode* Bar = nullptr;                             // the progress bar, active while punching
    int32_t SlimeSelectValue = 0;                         // chosen colour, 1-based
    SceneNode* containInstance = nullptr;                 // the splat created last
    bool isClickSpawn = false;                            // punching is on
    int32_t count = 0;                                    // splats of this cycle
    TemplateRef ins;                                      // one slime blob
    bool showAds = false;                                 // the rest step has reported to the host
    std::string storeHost = "https://store.example.com";  // where Rate finds the store

    void onStart() override;
    void onFrame() override;

    void SlimeColorSeletion(int32_t num);
    void BowlClick();
    void DOExtractFromBowl();
    void BarActive();
    void Rest();
    void BtnCall();
    void CoinBlast() { MiniGameFrame::Blast(); }
    void Blast();
    void Rate();

    static constexpr int32_t kBreakCount = 50;
    static void describe(Describer<ZUDScreen7>& d);

protected:
    void barTurnedOff() override;

private:
    void TouchInArea();
    void breakSlime();
    void breakSlimeInArea();
    // The steps both breaks share: the slime shrinks away and its splats go.
    void shrinkAndClear();
    void placeSplat(const std::string& boxName, Vec3 at);
    // Under the finger while free, else spread over the slime (SplatSpread).
    Vec2 markSpot(SceneNode* marks, Vec2 touch) const;
    void punched(float barDivisor);
};

}  // namespace soothe
