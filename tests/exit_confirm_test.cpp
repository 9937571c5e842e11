// Exit on the menu asks first: Stay keeps the game, Leave quits it.
#include "core/SceneNames.h"
#include "flow/ConfirmPanel.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe::test {
namespace {

class ExitConfirmTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addRunServices(engine());            // the host bridge the Leave button asks
        engine().prefs().setInt("GDPR", 1);  // consent given: no panel over the menu
        ASSERT_TRUE(engine().loadSceneNow(scenes::kMenu));
        frames(2);
    }
    void press(const char* path) { tap(node(path)->worldPosition()); }
    bool quits() { return log.has("exit") || engine().quitRequested(); }
    bool asking() { return node("Canvas/ExitConfirm")->getComponent<ConfirmPanel>()->asking(); }
};

TEST_F(ExitConfirmTest, ExitAsksAndOnlyLeaveQuits) {
    EXPECT_FALSE(asking());
    press("Canvas/Exit");
    EXPECT_TRUE(asking());
    EXPECT_FALSE(quits()) << "a tap on Exit alone quits nothing";
    press("Canvas/ExitConfirm/Ask/Panel/Stay");
    EXPECT_FALSE(asking());
    EXPECT_FALSE(quits());
    press("Canvas/Exit");
    press("Canvas/ExitConfirm/Ask/Panel/Leave");
    EXPECT_TRUE(quits());
}

}  // namespace
}  // namespace soothe::test
