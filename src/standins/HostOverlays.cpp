#include "standins/HostOverlays.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void HostVideoAd::describe(Describer<HostVideoAd>& d) {
    d.field("progress", &HostVideoAd::progress);
    d.field("countdown", &HostVideoAd::countdown);
    d.field("length", &HostVideoAd::length);
    d.state("watched", &HostVideoAd::elapsed_);
    d.action("Skip", &HostVideoAd::Skip);
}
SOOTHE_REGISTER(HostVideoAd)

void HostVideoAd::onCreate() {
    engine().dontDestroyOnLoad(node());
    show();
}

void HostVideoAd::onFrame() {
    if (closed_) return;
    // Real time: a video plays on while the game is paused.
    elapsed_ += engine().time().unscaledDeltaTime;
    show();
    if (elapsed_ >= length) close(true);
}

void HostVideoAd::show() {
    if (progress) progress->fillAmount = std::clamp(length > 0 ? elapsed_ / length : 1.0f, 0.0f, 1.0f);
    if (countdown) {
        const int left = std::max(0, int(std::ceil(length - elapsed_ - 1e-4f)));
        countdown->text = left > 0 ? std::to_string(left) + " 秒后获得奖励" : "奖励已到账";
    }
}

void HostVideoAd::Skip() { close(false); }

void HostVideoAd::close(bool watched) {
    if (closed_) return;
    closed_ = true;
    engine().destroy(node());
    if (finished) finished(watched);
}

void HostPayDialog::describe(Describer<HostPayDialog>& d) {
    d.field("product", &HostPayDialog::product);
    d.field("price", &HostPayDialog::price);
    d.field("productNames", &HostPayDialog::productNames);
    d.field("productPrices", &HostPayDialog::productPrices);
    d.action("Confirm", &HostPayDialog::Confirm);
    d.action("Cancel", &HostPayDialog::Cancel);
}
SOOTHE_REGISTER(HostPayDialog)

void HostPayDialog::onCreate() { engine().dontDestroyOnLoad(node()); }

void HostPayDialog::setProduct(int32_t num) {
    const bool known = num >= 0 && size_t(num) < productNames.size();
    if (product) product->text = known ? productNames[size_t(num)] : "商品编号 " + std::to_string(num);
    if (price) {
        const bool priced = known && size_t(num) < productPrices.size();
        price->text = priced ? productPrices[size_t(num)] : "";
    }
}

void HostPayDialog::Confirm() { close(true); }
void HostPayDialog::Cancel() { close(false); }

void HostPayDialog::close(bool confirmed) {
    if (closed_) return;
    closed_ = true;
    engine().destroy(node());
    if (finished) finished(confirmed);
}

}  // namespace soothe
