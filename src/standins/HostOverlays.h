#pragma once
// What the desktop host shows over the game: a rewarded video with a skip
// button and a progress fill, and a purchase confirmation. Both are game UI
// from templates ("HostVideo", "HostPay"), live across scene loads like the
// host's own screens would, and close themselves.

#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class UIImage;
class Text;

class HostVideoAd : public Behaviour {
public:
    UIImage* progress = nullptr;
    Text* countdown = nullptr;
    float length = 5;  // seconds of real time to watch
    // Chinese, then English, in the language the game shows ("{n}": seconds left).
    std::vector<std::string> countdownTexts{"{n} 秒后获得奖励", "{n} s to your reward"};
    std::vector<std::string> doneTexts{"奖励已到账", "Reward received"};

    // Called once: true when watched to the end, false when skipped.
    std::function<void(bool watched)> finished;

    void Skip();
    float watched() const { return elapsed_; }

    void onCreate() override;
    void onFrame() override;
    static void describe(Describer<HostVideoAd>& d);

private:
    void show();
    void close(bool watched);
    float elapsed_ = 0;
    bool closed_ = false;
};

class HostPayDialog : public Behaviour {
public:
    Text* product = nullptr;
    Text* price = nullptr;
    // What the store sells, by product number: the dialog names the product
    // and its price in the game's language; a number it does not know shows
    // as "商品编号 N" ("Product N" in English).
    std::vector<std::string> productNames;
    std::vector<std::string> productNamesEn;  // none: the Chinese names
    std::vector<std::string> unknownTexts{"商品编号 {n}", "Product {n}"};
    std::vector<std::string> productPrices;

    // Called once: true when the player confirmed.
    std::function<void(bool confirmed)> finished;
    void setProduct(int32_t num);

    void Confirm();
    void Cancel();

    void onCreate() override;
    static void describe(Describer<HostPayDialog>& d);

private:
    void close(bool confirmed);
    bool closed_ = false;
};

}  // namespace soothe
