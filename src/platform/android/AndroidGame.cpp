/*
 * Ties the host's messages to the game loop. A frame first empties the inbox, sending lifecycle
 * events to the loop and callbacks for the reward node to the engine, and then advances the game.
 */
#include "platform/android/AndroidGame.h"

#include "core/Log.h"
#include "standins/HostCallbacks.h"

namespace soothe::android {

bool AndroidGame::frame(double realDt) {
    // Set before the delivery as well, so a lifecycle event that Java sends back while a message
    // is being handled is queued instead of running in the middle of it.
    inFrame_ = true;
    deliverPosted();
    const bool running = loop_.frame(realDt);
    inFrame_ = false;
    return running;
}

void AndroidGame::deliverPosted() {
    HostInbox::Taken taken = inbox_.take();
    if (taken.dropped > 0)
        Log::error("Host messages dropped: " + std::to_string(taken.dropped) + " came while " +
                   std::to_string(HostInbox::kLimit) + " were waiting");
    for (const HostMessage& m : taken.messages) deliver(m);
}

bool AndroidGame::lifecycle(HostMessage::Kind kind) {
    switch (kind) {
        case HostMessage::Kind::Pause:
            loop_.pause();
            break;
        case HostMessage::Kind::Resume:
            loop_.resume();
            break;
        case HostMessage::Kind::Back:
            return loop_.back();
        case HostMessage::Kind::LowMemory:
            loop_.lowMemory();
            break;
        case HostMessage::Kind::Callback:
            break;
    }
    return true;
}

void AndroidGame::deliver(const HostMessage& m) {
    if (m.kind != HostMessage::Kind::Callback) {
        // The answer goes nowhere: whoever posted a queued Back was already told true.
        lifecycle(m.kind);
        return;
    }
    // The host addresses the node by name; the game has one such node.
    if (m.object != kRewardNodeName) {
        Log::error("Host callback \"" + m.method + "\" to \"" + m.object + "\" refused: host callbacks go to \"" +
                   kRewardNodeName + "\"");
        return;
    }
    deliverHostCallback(loop_.engine(), m.method);
}

}  // namespace soothe::android
