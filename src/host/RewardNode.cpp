/*
 * Passes the host's success callbacks on to the listener lists of the live Constant, and does
 * nothing while there is none. The callback names registered in describe must stay as they are,
 * since they are looked up as text.
 */
#include "host/RewardNode.h"

#include "core/Engine.h"
#include "host/Constant.h"

namespace soothe {

void RewardNode::describe(Describer<RewardNode>& d) {
    d.action("RewardSuccess", &RewardNode::RewardSuccess);
    d.action("buySuccess", &RewardNode::buySuccess);
    d.action("test", &RewardNode::test);
    d.action("test2", &RewardNode::test2);
}
SOOTHE_REGISTER(RewardNode)

void RewardNode::onStart() { engine().dontDestroyOnLoad(node()); }

void RewardNode::RewardSuccess() {
    if (Constant* c = Constant::instance.get()) c->rewardEvent.invoke();
}

void RewardNode::buySuccess() {
    if (Constant* c = Constant::instance.get()) c->orderEvent.invoke();
}

// Clears the list first, so listeners that others had added are gone after this test.
void RewardNode::test() {
    Constant* c = Constant::instance.get();
    if (!c) return;
    c->rewardEvent.removeAllListeners();
    c->rewardEvent.addListener([] {});
    c->openVideo(0);
}

void RewardNode::test2() {
    Constant* c = Constant::instance.get();
    if (!c) return;
    c->orderEvent.removeAllListeners();
    c->orderEvent.addListener([] {});
    c->pay(0);
}

}  // namespace soothe
