// The house icon means one place on every screen: the menu. Every button of
// every built scene and of the pause panel that shows it is pressed, and must
// lead there.
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/SceneNames.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe::test {
namespace {

bool showsIcon(const SceneNode& button, const char* icon) {
    const SceneNode* i = button.find("Icon");
    const UIImage* image = i ? i->getComponent<UIImage>() : nullptr;
    return image && image->sprite && image->sprite->name == icon;
}

class PlacesTest : public EngineTest {
protected:
    // The buttons of the loaded scene, inactive ones included, that show `icon`.
    std::vector<std::string> buttonsShowing(const char* icon) {
        std::vector<std::string> found;
        eachNode([&](const SceneNode* n) {
            if (n->getComponent<Button>() && showsIcon(*n, icon)) found.push_back(n->path());
        });
        return found;
    }
};

TEST_F(PlacesTest, TheHouseIconOpensTheMenuOnEveryScreen) {
    addRunServices(engine());
    int pressed = 0;
    for (const std::string& scene : engine().resources().buildOrder()) {
        ASSERT_TRUE(engine().loadSceneNow(scene)) << scene;
        for (const std::string& path : buttonsShowing("icon_home")) {
            SCOPED_TRACE(scene + ": " + path);
            ASSERT_TRUE(engine().loadSceneNow(scene));
            frames(1);
            SceneNode* button = engine().find(path, true);
            ASSERT_NE(button, nullptr);
            button->getComponent<Button>()->click();
            // Some leave after a short send-off (a fade, a sound).
            for (int i = 0; i < 180 && engine().activeSceneName() == scene; ++i) frames(1);
            EXPECT_EQ(engine().activeSceneName(), scenes::kMenu);
            ++pressed;
        }
    }
    EXPECT_GE(pressed, 5) << "the walk found the house icons";
}

}  // namespace
}  // namespace soothe::test
