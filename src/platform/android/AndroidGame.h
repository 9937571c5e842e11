#pragma once
// The running game as the activity sees it: each frame first hands the
// game what the Java side posted since the last one (the host's callbacks,
// lifecycle events sent from other threads), in order, then runs the frame.

#include "platform/android/GameLoop.h"
#include "platform/android/HostInbox.h"

namespace soothe::android {

class AndroidGame {
public:
    AndroidGame(GameLoop& loop, HostInbox& inbox) : loop_(loop), inbox_(inbox) {}

    // On the game's thread.
    // False once the game has ended.
    bool frame(double realDt);
    // The lifecycle event now; the Back key's answer (false: the game has
    // nowhere to go back to), true for the others.
    bool lifecycle(HostMessage::Kind kind);
    // True while a frame runs (a host call made inside it may come back
    // into Java, and from there into the game).
    bool inFrame() const { return inFrame_; }

private:
    void deliverPosted();
    void deliver(const HostMessage& message);

    GameLoop& loop_;
    HostInbox& inbox_;
    bool inFrame_ = false;
};

}  // namespace soothe::android
