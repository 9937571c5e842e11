// The scene table against the build list and the level cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

class SceneNamesTest : public EngineTest {};

// Both lists are sorted first, so only their contents count: a name missing from either side, or
// present twice in one, fails the comparison.
TEST_F(SceneNamesTest, TheTableNamesEveryBuiltSceneAndEachOneLoads) {
    std::vector<std::string> table(std::begin(scenes::kBuilt), std::end(scenes::kBuilt));
    std::vector<std::string> built = engine().resources().buildOrder();
    std::sort(table.begin(), table.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(table, built);
    // The scenes load one after another in the same engine, so each must also load over the scene
    // before it.
    for (const char* name : scenes::kBuilt) EXPECT_TRUE(engine().loadSceneNow(name)) << name;
}

TEST(SceneNames, TheLevelCardsOpenTheirToysInCardOrder) {
    // Indexed by card number: cards 0 and 7 open no toy, which the lookup reports as null.
    const char* const expected[] = {nullptr,     "ZUPScene6",    "ZUPScene5",    "ZUPScene3",
                                    "ZUPScene4", "ZuplyScreen7", "ZuplyScreen9", nullptr};
    for (int32_t card = 0; card < 8; ++card) {
        SCOPED_TRACE(card);
        const char* scene = scenes::forSelection(card);
        if (!expected[card])
            EXPECT_EQ(scene, nullptr);
        else
            EXPECT_STREQ(scene, expected[card]);
    }
    // A number below the first card must give null too.
    EXPECT_EQ(scenes::forSelection(-1), nullptr);
}

}  // namespace
}  // namespace soothe::test
