/*
 * Queues messages under one mutex until take() empties the queue and restarts the drop count.
 */
#include "platform/android/HostInbox.h"

namespace soothe::android {

void HostInbox::post(HostMessage message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.size() >= kLimit) {
        // The newcomer is lost; those already waiting keep their places.
        ++dropped_;
        return;
    }
    waiting_.push_back(std::move(message));
}

HostInbox::Taken HostInbox::take() {
    Taken taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.messages.swap(waiting_);
    taken.dropped = dropped_;
    dropped_ = 0;
    return taken;
}

}  // namespace soothe::android
