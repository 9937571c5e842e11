// The menu's optional buttons decided by a Java host activity's answers.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "JvmFixture.h"
#include "economy/CoinSystem.h"
#include "host/ButtonMgr.h"
#include "platform/android/JavaText.h"
#include "support/ChannelButtons.h"

namespace soothe::test {
namespace {

class JvmChannelButtonsTest : public JvmEngineTest {
protected:
    // Loads the scene anew on each call, so the buttons are decided from the host's present
    // answers and not from an earlier load. The frame in between lets the scene's scripts run
    // before the flags are read.
    std::set<std::string> shown() {
        loadScene("Buttons", buttonScene(true));
        frames(1);
        std::set<std::string> out;
        for (const char* b : kButtons)
            if (node(b)->activeSelf()) out.insert(b);
        return out;
    }
};

TEST_F(JvmChannelButtonsTest, TheJavaHostsAnswersDecideWhichButtonsShow) {
    using Names = std::set<std::string>;
    struct Case {
        const char* channel;  // nullptr: the host answers a null String
        bool reward, order;
        int age;
        Names expected;
    };
    // Some rows differ in one answer only. xiaomi gets the same reward, order and age as vivo but
    // loses KEFU and AGE, so those depend on the channel. A null channel is not the same as
    // "none": with equal other answers it still shows YINSI.
    const Case cases[] = {
        {"vivo", true, false, 12, Names{"REWARD", "YINSI", "KEFU", "EXIT", "AGE", "LANG"}},
        {"oppo", false, true, 12, Names{"ORDER", "MOREGAME", "YINSI", "KEFU", "EXIT", "LANG"}},
        {"overseas", true, true, 12, Names{"REWARD", "ORDER", "EXIT"}},
        {"none", false, false, 12, Names{"EXIT", "LANG"}},
        {"xiaomi", true, false, 12, Names{"REWARD", "YINSI", "EXIT", "LANG"}},
        {nullptr, false, false, 12, Names{"YINSI", "EXIT", "LANG"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.channel ? k.channel : "null");
        // All four answers are set in every row, so nothing carries over from the row before.
        setField(activity, "channel", k.channel);
        setField(activity, "reward", k.reward);
        setField(activity, "order", k.order);
        setField(activity, "age", k.age);
        EXPECT_EQ(shown(), k.expected);
    }
    // Includes the null channel, which therefore counts as an answer and not as a failed call.
    EXPECT_EQ(host->failures(), 0) << host->lastError();
}

TEST_F(JvmChannelButtonsTest, TheAgeBadgeFollowsTheJavaHostsAge) {
    setField(activity, "channel", "vivo");
    // One age on each side of the limit: 12 shows the image, and 18, the first age that no longer
    // counts as below 18, shows the text.
    for (int age : {12, 18}) {
        SCOPED_TRACE(age);
        setField(activity, "age", age);
        // Called for the reload; the returned set is not needed.
        shown();
        EXPECT_EQ(node("AGE/img")->activeSelf(), age < 18);
        EXPECT_EQ(node("AGE/Text")->activeSelf(), age >= 18);
    }
}

TEST_F(JvmChannelButtonsTest, AHostWithoutGetOrderHidesOnlyTheOrderButton) {
    useActivity("com/soothe/toys/test/HostWithoutOrder");
    // The same set as the vivo row with order false, because a getOrder that fails answers false.
    EXPECT_EQ(shown(), (std::set<std::string>{"REWARD", "YINSI", "KEFU", "EXIT", "AGE", "LANG"}));
    EXPECT_EQ(host->failures(), 1) << host->lastError();
}

TEST_F(JvmChannelButtonsTest, AVideoWatchedOnTheJavaHostPaysTwoHundredCoinsInTheNextFrame) {
    // Loads the scene that holds the REWARD button used below.
    shown();
    const int32_t before = CoinSystem::GetCoin();
    node("REWARD")->getComponent<ButtonMgr>()->addCoin();
    EXPECT_EQ(calls().back(), "openVideo 0");
    EXPECT_EQ(CoinSystem::GetCoin(), before) << "not before the host says the video was watched";
    ASSERT_TRUE(callStatic(
        kRecordingActivity, "sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        android::toJava(jenv(), "RewardNode"), android::toJava(jenv(), "RewardSuccess"), android::toJava(jenv(), "")));
    // The message has been sent but waits for a frame, so the balance must not have moved yet.
    EXPECT_EQ(CoinSystem::GetCoin(), before);
    javaFrame();
    EXPECT_EQ(CoinSystem::GetCoin(), before + 200);
    EXPECT_EQ(log.count("Blast call"), 1);
}

}  // namespace
}  // namespace soothe::test
