#pragma once
// An engine whose host is the JNI bridge, with a RecordingActivity (Java) as
// the current activity, and the natives driving this engine: frames sent
// through GamePlayer.frame run it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Jvm.h"
#include "host/Constant.h"
#include "platform/android/AndroidGame.h"
#include "platform/android/JniHost.h"
#include "support/Fixture.h"

namespace soothe::test {

inline constexpr const char* kRecordingActivity = "com/soothe/toys/test/RecordingActivity";

class JvmEngineTest : public EngineTest, public android::GameLoop {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new activity of `className` as the current one.
    void useActivity(const char* className);
    // A scene with the game's bridge node ("RewardNode": Constant, RewardNode).
    Constant& bridge();
    // One frame through Java, as the activity's surface sends it.
    void javaFrame();
    std::vector<std::string> calls() { return callsOf(activity); }

    // The frame and lifecycle the natives drive (recorded by name).
    Engine& engine() override { return *engine_; }
    void frame(double realDt) override {
        if (duringFrame) duringFrame();
        engine_->step(float(realDt), realDt);
    }
    std::function<void()> duringFrame;
    void pause() override { lifecycle.push_back("pause"); }
    void resume() override { lifecycle.push_back("resume"); }
    bool back() override {
        lifecycle.push_back("back");
        return backAnswer;
    }
    bool backAnswer = true;
    void lowMemory() override { lifecycle.push_back("lowMemory"); }
    std::vector<std::string> lifecycle;

    std::unique_ptr<LocalFrame> locals;
    int warningsBefore = 0;
    jobject activity = nullptr;
    std::unique_ptr<android::JniHost> host;
    std::unique_ptr<android::AndroidGame> game;
};

}  // namespace soothe::test
