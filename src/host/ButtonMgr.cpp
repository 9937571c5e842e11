#include "host/ButtonMgr.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/Visual.h"
#include "host/Constant.h"

namespace soothe {

void ButtonMgr::describe(Describer<ButtonMgr>& d) {
    d.field("name", &ButtonMgr::name);
    d.action("exit", &ButtonMgr::exit);
    d.action("clickYS", &ButtonMgr::clickYS);
    d.action("more", &ButtonMgr::more);
    d.action("changeLang", &ButtonMgr::changeLang);
    d.action("addCoin", &ButtonMgr::addCoin);
    d.action("order", &ButtonMgr::order);
}
SOOTHE_REGISTER(ButtonMgr)

namespace {
// The one coin listener of the run's rewarded videos; it stays on the list
// until the next caller clears the run-time listeners.
void blastCall() {
    Log::info("Blast call");
    services::economy().IncreaseCoin(200);
}
// Purchases asked of the host and not yet confirmed: a confirmation beyond
// them (a host repeating its callback) pays nothing.
int32_t packsOwed = 0;
const RunReset packsReset([] { packsOwed = 0; });

// The coin pack of the purchase button, paid once per purchase request.
void coinPack() {
    if (packsOwed <= 0) {
        Log::error("Coin pack confirmed without a purchase request; nothing paid");
        return;
    }
    --packsOwed;
    Log::info("Coin pack bought");
    services::economy().IncreaseCoin(1000);
}
}  // namespace

void ButtonMgr::onStart() {
    node()->setActive(false);
    if (shown()) {
        node()->setActive(true);
        if (name == BTN::AGE) showAge();
    }
}

bool ButtonMgr::shown() {
    Constant* c = Constant::instance.get();
    if (name == BTN::EXIT) return true;
    if (!c) return false;
    switch (name) {
        case BTN::REWARD:
            return c->getReward();
        case BTN::ORDER:
            return c->getOrder();
        case BTN::MOREGAME:
            return c->getChannel() == "oppo";
        case BTN::YINSI:
            return c->getChannel() != "none" && c->getChannel() != "overseas";
        case BTN::KEFU:
            return c->getChannel() == "oppo" || c->getChannel() == "vivo";
        case BTN::AGE:
            return c->getChannel() == "vivo";
        case BTN::LANG:
            return c->getChannel() != "overseas";
        default:
            return false;
    }
}

void ButtonMgr::showAge() {
    Constant* c = Constant::instance.get();
    SceneNode* img = node()->find("img");
    SceneNode* text = node()->find("Text");
    if (c->getAge() > 17) {
        if (img) img->setActive(false);
        return;
    }
    if (text) text->setActive(false);
    // The badge pictures of "Textrues/<age>" are the sprites age_<age>.
    const Sprite* badge = engine().resources().sprite("age_" + std::to_string(c->getAge()));
    if (UIImage* image = img ? img->getComponent<UIImage>() : nullptr) image->overrideSprite = badge;
}

void ButtonMgr::exit() {
    if (Constant* c = Constant::instance.get()) c->exit();
}

void ButtonMgr::clickYS() {
    if (Constant* c = Constant::instance.get()) c->clickYS();
}

void ButtonMgr::more() {
    if (Constant* c = Constant::instance.get()) c->moreGame();
}

void ButtonMgr::changeLang() { services::shell().toggleLanguage(); }

void ButtonMgr::addCoin() {
    Constant* c = Constant::instance.get();
    if (!c) return;
    c->rewardEvent.removeAllListeners();
    c->rewardEvent.addListener(&blastCall);
    c->openVideo(0);
}

void ButtonMgr::order() {
    Constant* c = Constant::instance.get();
    if (!c) return;
    c->orderEvent.removeAllListeners();
    c->orderEvent.addListener(&coinPack);
    ++packsOwed;
    c->pay(0);
}

}  // namespace soothe
