/*
 * Sets up the Java side and the engine around each test, and carries the tests' calls into Java.
 * The order matters: openJava creates the host that the engine's configuration points to, and the
 * game is made current only once it exists. On the way down closeJava first withdraws the game
 * from the natives, then checks for exceptions and new JNI warnings, and only afterwards are the
 * game and the engine destroyed.
 */
#include "JvmFixture.h"

#include <nlohmann/json.hpp>

#include "platform/android/JavaText.h"
#include "platform/android/Natives.h"

namespace soothe::test {

void JavaSide::openJava() {
    ASSERT_NE(jvm(), nullptr) << "the JVM did not start";
    locals = std::make_unique<LocalFrame>();
    warningsBefore = jniWarnings();
    useActivity(kRecordingActivity);
    host = std::make_unique<android::JniHost>(jvm());
    android::hostInbox().take();  // nothing left from an earlier test
}

void JavaSide::closeJava() {
    if (!jvm()) return;
    android::setCurrentGame(nullptr);
    EXPECT_FALSE(javaThrew()) << "the bridge left a Java exception pending";
    EXPECT_EQ(jniWarnings(), warningsBefore) << "JNI checking found a call made wrongly (printed above)";
    setActivity(nullptr);
    dropJava(activity);
    activity = nullptr;
    locals.reset();
}

void JavaSide::useActivity(const char* className) {
    // On the first call there is no activity yet, and dropJava ignores null.
    dropJava(activity);
    activity = newJava(className);
    setActivity(activity);
}

void JavaSide::javaFrame() { EXPECT_TRUE(playerFrame(1.0 / 60.0)); }

bool JavaSide::fromUiThread(const char* call) {
    return callStatic(kRecordingActivity, "lifecycleFromThread", "(Ljava/lang/String;)V",
                      android::toJava(jenv(), call));
}

void JavaSide::sendFromJavaThread(const char* object, const char* method) {
    JNIEnv* env = jenv();
    EXPECT_TRUE(callStatic(kRecordingActivity, "sendFromThread",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", android::toJava(env, object),
                           android::toJava(env, method), android::toJava(env, "")));
}

void JvmEngineTest::SetUp() {
    openJava();
    // A failed ASSERT returns only from openJava itself, so SetUp has to stop here before it uses
    // a host that was never made.
    if (HasFatalFailure()) return;
    EngineConfig c = testConfig();
    c.host = host.get();
    engine_ = std::make_unique<Engine>(c);
    game = std::make_unique<android::AndroidGame>(*this, android::hostInbox());
    android::setCurrentGame(game.get());
}

void JvmEngineTest::TearDown() {
    closeJava();
    game.reset();
    engine_.reset();
}

Constant& JvmEngineTest::bridge() {
    loadScene("Bridge", Json::parse(R"({"nodes": [{"template": "HostServices"}]})"));
    return *engine().find("RewardNode")->getComponent<Constant>();
}

}  // namespace soothe::test
