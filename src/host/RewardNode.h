#pragma once
// Receives the host's callbacks by method name and turns them into the
// bridge's listener lists. Its node lives for the whole run, so the host
// reaches it from every scene.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class RewardNode : public Behaviour {
public:
    void RewardSuccess();
    void buySuccess();
    // Test buttons: a rewarded video and a purchase with do-nothing listeners.
    void test();
    void test2();

    void onStart() override;
    static void describe(Describer<RewardNode>& d);
};

}  // namespace soothe
