#pragma once
// Test fixtures on the JVM. JavaSide: a RecordingActivity (Java) as the
// current activity and the JNI host bridge to it, checked at the end for a
// pending exception or a JNI call made wrongly. JvmEngineTest: an engine
// with that host, driven by the natives (GamePlayer.frame runs it) through
// a game loop that records the lifecycle calls by name.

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

class JavaSide {
protected:
    void openJava();
    void closeJava();
    // A new activity of `className` as the current one.
    void useActivity(const char* className);
    std::vector<std::string> calls() { return callsOf(activity); }
    // One frame through Java, as the activity's surface sends it.
    void javaFrame();
    // A lifecycle call ("pause", ...) from a Java thread of its own (the UI's).
    bool fromUiThread(const char* call);
    // A callback sent from a Java thread of its own, waited for.
    void sendFromJavaThread(const char* object, const char* method);

    std::unique_ptr<LocalFrame> locals;
    int warningsBefore = 0;
    jobject activity = nullptr;
    std::unique_ptr<android::JniHost> host;
};

class JvmEngineTest : public EngineTest, public JavaSide, public android::GameLoop {
protected:
    void SetUp() override;
    void TearDown() override;
    // A scene with the game's bridge node ("RewardNode": Constant, RewardNode).
    Constant& bridge();

    // The frame and lifecycle the natives drive (recorded by name).
    Engine& engine() override { return *engine_; }
    bool frame(double realDt) override {
        if (duringFrame) duringFrame();
        engine_->step(float(realDt), realDt);
        return true;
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

    std::unique_ptr<android::AndroidGame> game;
};

}  // namespace soothe::test
