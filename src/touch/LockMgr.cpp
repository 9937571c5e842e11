#include "touch/LockMgr.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/ListenerList.h"
#include "core/Log.h"

namespace soothe {

void LockMgr::describe(Describer<LockMgr>& d) {
    d.base<PressButton>();
    d.field("lockNum", &LockMgr::lockNum);
}
SOOTHE_REGISTER(LockMgr)

void LockMgr::onEnable() {
    PressButton::onEnable();
    // Without a bridge there are no videos to unlock with: no lock either.
    services::Bridge* bridge = services::host().bridge();
    if (!bridge || !bridge->getReward())
        showOverlay(false);
    else
        showOverlay(engine().prefs().getInt(lockKey()) != 1);
}

void LockMgr::completedPress() {
    Log::info("点击激励");
    services::Bridge* bridge = services::host().bridge();
    if (!bridge) return;
    bridge->rewards().removeAllListeners();
    WeakRef<LockMgr> self(this);
    // The host may answer after the lock's scene is gone: the unlock is kept
    // all the same, only hiding the overlay needs the lock.
    bridge->rewards().addListener([self, key = lockKey()] {
        if (Engine* e = Engine::current()) e->prefs().setInt(key, 1);
        if (LockMgr* lock = self.get()) lock->showOverlay(false);
    });
    bridge->openVideo(0);
}

void LockMgr::showOverlay(bool on) {
    if (SceneNode* overlay = node()->parent()) overlay->setActive(on);
}

}  // namespace soothe
