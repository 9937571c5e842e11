/*
 * Runs two overlay screens that each report one yes-or-no result through finished. The video adds
 * up frame time, redraws its fill and countdown, and closes with true at its length or with false
 * on Skip; the dialog shows what setProduct gave it and waits for Confirm or Cancel. Both ask for
 * their node's destruction before they call finished, so finished has to be assigned before the
 * screen closes.
 */
#include "standins/HostOverlays.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

namespace {
// The game's language as the player last chose it: 0 Chinese, 1 English.
size_t language(Engine& e) { return e.prefs().getString("lang") == "en" ? 1 : 0; }
// The text of the language, falling back to the first.
const std::string& inLanguage(const std::vector<std::string>& texts, size_t lang) {
    static const std::string none;
    if (texts.empty()) return none;
    // With one text and lang 1, the index is min(1, 0) = 0, so a list without English still shows
    // something.
    return texts[std::min(lang, texts.size() - 1)];
}
std::string withNumber(std::string text, int n) {
    // Only the first {n} is replaced, and a text without one is returned as it is.
    if (const size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}
}  // namespace

void HostVideoAd::describe(Describer<HostVideoAd>& d) {
    d.field("progress", &HostVideoAd::progress);
    d.field("countdown", &HostVideoAd::countdown);
    d.field("length", &HostVideoAd::length);
    d.field("countdownTexts", &HostVideoAd::countdownTexts);
    d.field("doneTexts", &HostVideoAd::doneTexts);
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
    // Drawn before the length check, so the closing frame shows a full bar and the done text.
    show();
    if (elapsed_ >= length) close(true);
}

void HostVideoAd::show() {
    // A length of 0 or less counts as full instead of dividing by it.
    if (progress) progress->fillAmount = std::clamp(length > 0 ? elapsed_ / length : 1.0f, 0.0f, 1.0f);
    if (countdown) {
        // The small subtraction absorbs rounding in the summed time: with length 5 and 1.99999 s
        // elapsed, 3.00001 would round up to 4, but 2.99991 gives 3.
        const int left = std::max(0, int(std::ceil(length - elapsed_ - 1e-4f)));
        const size_t lang = language(engine());
        countdown->text = left > 0 ? withNumber(inLanguage(countdownTexts, lang), left) : inLanguage(doneTexts, lang);
    }
}

void HostVideoAd::Skip() { close(false); }

void HostVideoAd::close(bool watched) {
    if (closed_) return;
    // Set before finished runs, so a second Skip, or one made from inside the callback, returns
    // above and reports nothing.
    closed_ = true;
    engine().destroy(node());
    if (finished) finished(watched);
}

void HostPayDialog::describe(Describer<HostPayDialog>& d) {
    d.field("product", &HostPayDialog::product);
    d.field("price", &HostPayDialog::price);
    d.field("productNames", &HostPayDialog::productNames);
    d.field("productNamesEn", &HostPayDialog::productNamesEn);
    d.field("productPrices", &HostPayDialog::productPrices);
    d.field("unknownTexts", &HostPayDialog::unknownTexts);
    d.action("Confirm", &HostPayDialog::Confirm);
    d.action("Cancel", &HostPayDialog::Cancel);
}
SOOTHE_REGISTER(HostPayDialog)

void HostPayDialog::onCreate() { engine().dontDestroyOnLoad(node()); }

void HostPayDialog::setProduct(int32_t num) {
    const bool english = language(engine()) == 1;
    const std::vector<std::string>& names = english && !productNamesEn.empty() ? productNamesEn : productNames;
    const bool known = num >= 0 && size_t(num) < names.size();
    if (product)
        product->text = known ? names[size_t(num)] : withNumber(inLanguage(unknownTexts, english ? 1 : 0), num);
    if (price) {
        // Names and prices are separate lists that may differ in length; a named product without a
        // price gets an empty price text.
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
