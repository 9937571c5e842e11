#pragma once
// What the Java side hands the game from any of its threads: the host's
// callbacks (object name, method name, text) and lifecycle events sent off
// the game's thread. They wait here until the game's thread takes them at
// the start of its next frame, in the order they came. The only lock of the
// game: posting never touches the engine and never logs.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace soothe::android {

struct HostMessage {
    enum class Kind { Callback, Pause, Resume, Back, LowMemory };
    Kind kind = Kind::Callback;
    std::string object, method, arg;  // Callback only
};

class HostInbox {
public:
    // A host flooding the game cannot grow the queue without end: past
    // this many waiting, messages are dropped and counted.
    static constexpr size_t kLimit = 1024;

    // From any thread.
    void post(HostMessage message);
    // On the game's thread: everything waiting, and how many were dropped
    // since the last take.
    struct Taken {
        std::vector<HostMessage> messages;
        size_t dropped = 0;
    };
    Taken take();

private:
    std::mutex mutex_;
    std::vector<HostMessage> waiting_;
    size_t dropped_ = 0;
};

}  // namespace soothe::android
