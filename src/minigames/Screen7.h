#pragma once
// The slime-pressing screen: a hand presses down on the slime while a gauge
// needle turns; a press held for 3 s completes a stage. The first stage
// shows the slime's second look, the next its third, after which the hand
// leaves, the end buttons come in and the host hears once that a play ended.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class SceneNode;

class Screen7 : public Behaviour {
public:
    std::vector<const Sprite*> Frist;                     // first look, per colour
    std::vector<const Sprite*> Second;                    // second look, per colour
    std::vector<const Sprite*> Third;                     // third look, per colour
    int32_t numPress = 0;                                 // stages completed since the last reset
    bool showAds = false;                                 // the end step has reported to the host
    std::string storeHost = "https://store.example.com";  // where Rate finds the store

    void onStart() override;

    void Pressing();
    void PressingUp();
    void ChangeImage();
    void ResetItems();
    void Home();
    void Back();
    void NextActivity();
    void Rate();
    void ChangeLayer();
    void BtnCall();
    Sequence ShowSplash();

    static void describe(Describer<Screen7>& d);

private:
    SceneNode* named(const char* name) const;
    // Entry GameManager.ItemColorSelect - 1 of a list, onto a node's sprite.
    void showLook(const char* nodeName, const std::vector<const Sprite*>& looks, const char* listName);
    void handTo(float x, float y, float duration);
    void startShowSplash();
};

}  // namespace soothe
