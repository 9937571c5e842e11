// Where the activity's lifecycle calls run: at once on the game's thread,
// at the start of the next frame when sent from another thread or from
// inside a frame, in order with the host's callbacks.
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "platform/android/JavaText.h"
#include "platform/android/Natives.h"

namespace soothe::test {
namespace {

class LifecycleRoutingTest : public JvmEngineTest {
protected:
    bool fromJava(const char* call) { return callStatic(android::kPlayerClass, call, "()V"); }
};

TEST_F(LifecycleRoutingTest, OnTheGamesThreadEachCallRunsAtOnce) {
    for (const char* call : {"pause", "resume", "lowMemory"}) ASSERT_TRUE(fromJava(call));
    EXPECT_TRUE(javaBack());
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"pause", "resume", "lowMemory", "back"}));
    backAnswer = false;
    EXPECT_FALSE(javaBack()) << "the game's answer: nowhere to go back to";
}

TEST_F(LifecycleRoutingTest, FromAnotherThreadTheyWaitForTheNextFrameInOrderWithCallbacks) {
    Constant& c = bridge();
    frames(1);
    c.rewardEvent.addListener([this] { lifecycle.push_back("reward"); });
    for (const char* call : {"pause", "back", "resume", "lowMemory"}) ASSERT_TRUE(fromUiThread(call));
    ASSERT_TRUE(callStatic(
        kRecordingActivity, "sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        android::toJava(jenv(), "RewardNode"), android::toJava(jenv(), "RewardSuccess"), android::toJava(jenv(), "")));
    ASSERT_TRUE(fromUiThread("pause"));
    EXPECT_TRUE(lifecycle.empty()) << "nothing runs on the sending thread";
    javaFrame();
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"pause", "back", "resume", "lowMemory", "reward", "pause"}));
}

TEST_F(LifecycleRoutingTest, ACallFromInsideAFrameWaitsForTheNextOne) {
    // A host method the game calls during a frame may call straight back.
    duringFrame = [this] {
        duringFrame = nullptr;
        EXPECT_TRUE(fromJava("pause"));
        EXPECT_TRUE(lifecycle.empty());
    };
    javaFrame();
    EXPECT_TRUE(lifecycle.empty());
    javaFrame();
    EXPECT_EQ(lifecycle, std::vector<std::string>{"pause"});
}

}  // namespace
}  // namespace soothe::test
