#include "JvmFixture.h"

#include "platform/android/Natives.h"

namespace soothe::test {

void JvmEngineTest::SetUp() {
    ASSERT_NE(jvm(), nullptr) << "the JVM did not start";
    locals = std::make_unique<LocalFrame>();
    warningsBefore = jniWarnings();
    useActivity(kRecordingActivity);
    host = std::make_unique<android::JniHost>(jvm());
    EngineConfig c = testConfig();
    c.host = host.get();
    engine_ = std::make_unique<Engine>(c);
    android::hostInbox().take();  // nothing left from an earlier test
    game = std::make_unique<android::AndroidGame>(*this, android::hostInbox());
    android::setCurrentGame(game.get());
}

void JvmEngineTest::TearDown() {
    android::setCurrentGame(nullptr);
    EXPECT_FALSE(javaThrew()) << "the bridge left a Java exception pending";
    EXPECT_EQ(jniWarnings(), warningsBefore) << "JNI checking found a call made wrongly (printed above)";
    setActivity(nullptr);
    dropJava(activity);
    locals.reset();
    engine_.reset();
}

void JvmEngineTest::useActivity(const char* className) {
    dropJava(activity);
    activity = newJava(className);
    setActivity(activity);
}

Constant& JvmEngineTest::bridge() {
    loadScene("Bridge", Json::parse(R"({"nodes": [{"template": "HostServices"}]})"));
    return *engine().find("RewardNode")->getComponent<Constant>();
}

void JvmEngineTest::javaFrame() {
    EXPECT_TRUE(callStatic(android::kPlayerClass, "frame", "(D)V", jdouble(1.0 / 60.0)));
}

}  // namespace soothe::test
