#pragma once
// What the activity's lifecycle drives: a frame of real time, pause and
// resume, the Back key and the system's low-memory warning. All on the
// game's thread.

namespace soothe {
class Engine;
}

namespace soothe::android {

class GameLoop {
public:
    virtual ~GameLoop() = default;
    virtual Engine& engine() = 0;
    // False once the game has ended (it quit).
    virtual bool frame(double realDt) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // False when the game has nowhere to go back to.
    virtual bool back() = 0;
    virtual void lowMemory() = 0;
};

}  // namespace soothe::android
