// The run's one sound service over a play through every scene of the game:
// the menu brings it when none lives and no second one when it comes back.
#include <string>

#include "core/AudioSource.h"
#include "core/SceneNames.h"
#include "shell/SoundManager.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {
using namespace scenes;

class SoundServiceTest : public EngineTest {
protected:
    int services() {
        int n = 0;
        for (auto& r : engine().roots()) n += r->getComponent<SoundManager>() != nullptr;
        return n;
    }
};

TEST_F(SoundServiceTest, EveryReturnToTheMenuKeepsTheOneServiceAndLogsNoSecond) {
    ASSERT_TRUE(engine().loadSceneNow(kMenu));
    frames(2);
    ASSERT_TRUE(SoundManager::soundMan) << "the menu opened first brings the service";
    SoundManager* first = SoundManager::soundMan.get();
    for (const char* scene : kBuilt) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine().loadSceneNow(scene));
        seconds(1);
        ASSERT_TRUE(engine().loadSceneNow(kMenu));
        frames(2);
        EXPECT_EQ(SoundManager::soundMan.get(), first);
        EXPECT_EQ(services(), 1);
        EXPECT_EQ(first->musicAudio->clip()->name, "Bg1");
    }
    EXPECT_FALSE(log.has("More than one SoundManager found in the scene"));
}

}  // namespace
}  // namespace soothe::test
