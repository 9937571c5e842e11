#pragma once
// The activity drives the run's Runtime: frames of real time and the
// lifecycle, as every platform does.

#include "app/Runtime.h"
#include "platform/android/GameLoop.h"

namespace soothe::android {

class RuntimeLoop : public GameLoop {
public:
    explicit RuntimeLoop(Runtime& runtime) : runtime_(runtime) {}
    Engine& engine() override { return runtime_.engine(); }
    bool frame(double realDt) override { return runtime_.frame(realDt); }
    void pause() override { runtime_.pause(); }
    void resume() override { runtime_.resume(); }
    bool back() override { return runtime_.back(); }
    void lowMemory() override { runtime_.lowMemory(); }

private:
    Runtime& runtime_;
};

}  // namespace soothe::android
