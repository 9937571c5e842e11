// The host's callbacks sent from Java threads: queued, then delivered on
// the game's thread at the start of the next frame, in order; only the two
// the game offers, only to the reward node.
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "platform/android/HostInbox.h"
#include "platform/android/JavaText.h"
#include "platform/android/Natives.h"

namespace soothe::test {
namespace {

class HostCallbackTest : public JvmEngineTest {
protected:
    // The order matters: the bridge is set up and one frame has run before the listeners are
    // added, so `events` starts empty and holds just what a test's own callbacks cause.
    void SetUp() override {
        JvmEngineTest::SetUp();
        Constant& c = bridge();
        frames(1);  // the reward node now lives across loads
        c.rewardEvent.addListener([this] { heard("reward"); });
        c.orderEvent.addListener([this] { heard("order"); });
    }
    // Stores the thread next to the event, at the same index. There is no lock, which relies on
    // the very thing the tests check: delivery on the game's thread alone.
    void heard(const char* what) {
        events.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

TEST_F(HostCallbackTest, ARewardFromAnotherJavaThreadPaysOnTheGamesThreadInTheNextFrame) {
    Constant& c = *Constant::instance.get();
    c.openVideo(0);
    EXPECT_EQ(calls(), std::vector<std::string>{"openVideo 0"});
    sendFromJavaThread("RewardNode", "RewardSuccess");
    EXPECT_TRUE(events.empty()) << "nothing runs on the sending thread";
    // The new scene has no reward node of its own, so the waiting message must find the one that
    // outlived the load.
    loadScene("Other", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
    javaFrame();
    EXPECT_EQ(events, std::vector<std::string>{"reward"});
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    javaFrame();
    EXPECT_EQ(events.size(), 1u) << "delivered once";
}

TEST_F(HostCallbackTest, CallbacksArriveInTheOrderSent) {
    // The two methods are mixed and one is repeated, so both a reordering and a merging of equal
    // messages would change the result.
    for (const char* m : {"RewardSuccess", "buySuccess", "buySuccess", "RewardSuccess"})
        sendFromJavaThread("RewardNode", m);
    javaFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "order", "order", "reward"}));
}

TEST_F(HostCallbackTest, ManyJavaThreadsAtOnceLoseNothing) {
    // Four threads send 200 messages each, 800 in all, which stays under the inbox limit of 1024
    // so that nothing may be dropped.
    ASSERT_TRUE(callStatic(kRecordingActivity, "sendFromThreads", "(IILjava/lang/String;)V", jint(4), jint(200),
                           android::toJava(jenv(), "RewardSuccess")));
    EXPECT_TRUE(events.empty());
    javaFrame();
    EXPECT_EQ(events.size(), 800u);
    // Fatal, so a wrong thread stops at the first mismatch and does not print up to 800 failures.
    for (auto id : threads) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST_F(HostCallbackTest, AFloodingHostIsCutAtTheLimitAndToldWhy) {
    // A single thread sends 1024 + 76 = 1100 messages with no frame in between to empty the inbox.
    // The first 1024 fit and are delivered; the other 76 are reported together in one error line.
    ASSERT_TRUE(callStatic(kRecordingActivity, "sendFromThreads", "(IILjava/lang/String;)V", jint(1),
                           jint(android::HostInbox::kLimit + 76), android::toJava(jenv(), "RewardSuccess")));
    javaFrame();
    EXPECT_EQ(events.size(), android::HostInbox::kLimit);
    EXPECT_TRUE(log.has(LogLevel::Error, "Host messages dropped: 76 came while 1024 were waiting"));
}

TEST_F(HostCallbackTest, OnlyTheTwoCallbacksToTheRewardNodeAreTaken) {
    struct Case {
        const char* object;
        const char* method;
        const char* error;
    };
    // The first two rows have the right node but a method that is not offered; the last two have
    // an accepted method but the wrong node, where an empty name gets no special treatment.
    const Case cases[] = {
        {"RewardNode", "test", "Host callback \"test\" refused: the game takes only RewardSuccess and buySuccess"},
        {"RewardNode", "GrantCoins",
         "Host callback \"GrantCoins\" refused: the game takes only RewardSuccess and buySuccess"},
        {"REWARD", "RewardSuccess",
         "Host callback \"RewardSuccess\" to \"REWARD\" refused: host callbacks go to \"RewardNode\""},
        {"", "buySuccess", "Host callback \"buySuccess\" to \"\" refused: host callbacks go to \"RewardNode\""},
    };
    for (const Case& k : cases) {
        log.clear();
        sendFromJavaThread(k.object, k.method);
        javaFrame();
        EXPECT_TRUE(log.has(LogLevel::Error, k.error)) << k.error;
    }
    // Null texts from Java read as "": refused, not a crash.
    ASSERT_TRUE(callStatic(android::kPlayerClass, "sendMessage",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", nullptr, nullptr, nullptr));
    javaFrame();
    // Covers all the rows and the null call together: a refusal must not reach either listener.
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace soothe::test
