// The text tables, the language manager and the localised labels and pictures.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/TextCheck.h"
#include "core/SceneLoader.h"
#include "core/Visual.h"
#include "shell/LocalizationImage.h"
#include "shell/LocalizationManager.h"
#include "shell/LocalizationText.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// Follows text from a key=value table to the screen. Tables are first parsed on their own, the
// game's two tables are compared key by key, and a check over a node tree lists fixed words and
// missing keys. The rest runs an engine with a label and two pictures, switches the language
// through LocalizationManager and looks again after a frame, because labels and pictures catch up
// when a frame runs. Replacing the engine stands for a new run.
TEST(TextTableTest, SplitsAtEveryLineFeedAndEveryEqualsWithoutTrimming) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // Splitting at every "=" cuts the first text into three parts: the key, the value and "World",
    // which is dropped. Spaces stay on both sides, and an empty key or value is accepted.
    for (const Case& c : {Case{"title=Hello=World", "title", "Hello"}, Case{"greeting= Hi ", "greeting", " Hi "},
                          Case{"a=x\r\nb=y", "a", "x"} /* CRLF reads as LF */, Case{" k =v", " k ", "v"},
                          Case{"empty=", "empty", ""}, Case{"=nameless", "", "nameless"}}) {
        const TextTable t = TextTable::parse("zh", c.text);
        ASSERT_TRUE(t.entries.count(c.key)) << c.text;
        EXPECT_EQ(t.entries.at(c.key), c.value) << c.text;
    }
}

TEST(TextTableTest, BadLinesAndRepeatedKeysAreNamedAndTheRestLoads) {
    // Splits into five lines, the last one empty: two entries load, and the other three lines are
    // each reported by number.
    const TextTable t = TextTable::parse("en", "play=Play\nno equals here\nplay=Again\nexit=Exit\n");
    EXPECT_EQ(t.entries.size(), 2u);
    EXPECT_EQ(t.entries.at("play"), "Play") << "the first entry of a key is kept";
    EXPECT_EQ(t.entries.at("exit"), "Exit");
    ASSERT_EQ(t.problems.size(), 3u);
    EXPECT_EQ(t.problems[0], "en line 2: no \"=\" in \"no equals here\"");
    EXPECT_EQ(t.problems[1], "en line 3: key \"play\" again (the first one is kept)");
    EXPECT_EQ(t.problems[2], "en line 5: no \"=\" in \"\"") << "a final line feed leaves an empty, invalid line";
}

TEST(TextTableTest, TheGamesTablesAreCleanAndHaveTheSameKeys) {
    Engine engine(testConfig());
    const TextTable zh = TextTable::parse("zh", *engine.resources().text("zh"));
    const TextTable en = TextTable::parse("en", *engine.resources().text("en"));
    // front() is read only when the check fails, so an empty list is not asked for its first
    // problem.
    EXPECT_TRUE(zh.problems.empty()) << zh.problems.front();
    EXPECT_TRUE(en.problems.empty()) << en.problems.front();
    // Looked up both ways, since a single pass would miss keys that only the second table has.
    for (const auto& [k, v] : zh.entries) EXPECT_TRUE(en.entries.count(k)) << k;
    for (const auto& [k, v] : en.entries) EXPECT_TRUE(zh.entries.count(k)) << k;
}

TEST(TextCheckTest, NamesFixedWordsAndKeysMissingFromATable) {
    Engine engine(testConfig());
    SceneLoader loader(engine.resources(), engine.registry(), "fixture.json");
    // Two labels must stay out of the errors: "+100" has no words to translate, and "old" sits
    // beside a key that both tables hold. The lost label lies inside a box to show that the walk
    // goes down the tree and names the full path.
    auto roots = loader.buildScene(Json::parse(R"({"nodes": [
        {"name": "Fixed", "components": [{"type": "Text", "text": "Play"}]},
        {"name": "Number", "components": [{"type": "Text", "text": "+100"}]},
        {"name": "Keyed", "components": [{"type": "Text", "text": "old"}, {"type": "LocalizationText", "key": "menu.play"}]},
        {"name": "Box", "children": [
          {"name": "Lost", "components": [{"type": "Text"}, {"type": "LocalizationText", "key": "no.such"}]}]}]})"));
    // `roots` owns the nodes and must stay alive through the check; these are plain pointers to
    // them.
    std::vector<SceneNode*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    TextCheck check(engine.resources());
    check.checkTree("fixture.json", raw);
    EXPECT_EQ(check.errors(),
              (std::vector<std::string>{
                  "fixture.json: node \"Fixed\": the label \"Play\" has fixed words; give it a LocalizationText key",
                  "fixture.json: node \"Box/Lost\": key \"no.such\" is not in the zh table",
                  "fixture.json: node \"Box/Lost\": key \"no.such\" is not in the en table"}));
}

class LocalizationTest : public EngineTest {
protected:
    // A label, a picture on a sprite renderer and one on a UI image.
    void loadLabels(const std::string& key = "menu.play") {
        Json doc = Json::parse(R"({"nodes": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "Label", "components": [{"type": "Text"}, {"type": "LocalizationText"}]},
            {"name": "Sign", "components": [{"type": "SpriteRenderer"},
                                            {"type": "LocalizationImage", "zh": "icon_home", "en": "icon_back"}]},
            {"name": "Badge", "components": [{"type": "UIImage"},
                                             {"type": "LocalizationImage", "zh": "age_8", "en": "age_12"}]}]})");
        // Goes by position: the label is the second node and its LocalizationText the second
        // component, so the order in the text above has to stay.
        doc["nodes"][1]["components"][1]["key"] = key;
        loadScene("Labels", doc);
    }
    std::string label() { return node("Label")->getComponent<Text>()->text; }
    std::string sign() { return node("Sign")->getComponent<SpriteRenderer>()->sprite->name; }
    std::string badge() { return node("Badge")->getComponent<UIImage>()->sprite->name; }
};

TEST_F(LocalizationTest, TheFirstUseTakesTheStoredLanguageOrStoresChinese) {
    // Set before the scene loads, because the stored language is taken at first use.
    engine().prefs().setString("lang", "en");
    loadLabels();
    frames(1);
    EXPECT_EQ(label(), "Play");
    EXPECT_EQ(sign(), "icon_back");
    EXPECT_EQ(badge(), "age_12");

    engine_ = std::make_unique<Engine>(testConfig());  // a new run with nothing stored
    loadLabels();
    frames(1);
    // With nothing stored, the first use picks zh and also writes it to the preferences.
    EXPECT_EQ(engine().prefs().getString("lang"), "zh");
    EXPECT_EQ(label(), "开始");
    EXPECT_EQ(sign(), "icon_home");
}

TEST_F(LocalizationTest, LabelsAndPicturesFollowAChangeInTheNextFrame) {
    loadLabels();
    frames(1);
    // The choice is stored at once, while the label waits for a frame to run.
    LocalizationManager::GetInstance()->setLang("en");
    EXPECT_EQ(engine().prefs().getString("lang"), "en");
    EXPECT_EQ(label(), "开始") << "not before the next frame";
    frames(1);
    EXPECT_EQ(label(), "Play");
    EXPECT_EQ(sign(), "icon_back");
    EXPECT_EQ(badge(), "age_12");
    EXPECT_TRUE(log.has("enimag")) << "the UI image logs its swap";
    // Any code but "zh" reads the English table; pictures keep their look.
    LocalizationManager::GetInstance()->setLang("fr");
    frames(1);
    EXPECT_EQ(label(), "Play");
    EXPECT_EQ(sign(), "icon_back");
    // Text written by other code is put back.
    node("Label")->getComponent<Text>()->text = "scribble";
    frames(1);
    EXPECT_EQ(label(), "Play");
}

TEST_F(LocalizationTest, AKeyMissingFromATableShowsEmptyWithoutFallingBack) {
    auto* m = LocalizationManager::GetInstance();
    // dic1 holds the Chinese entries and dic2 the English ones, so adding to dic1 alone makes a
    // key that only one language knows.
    m->dic1["only.zh"] = "只有中文";
    loadLabels("only.zh");
    m->setLang("zh");
    frames(1);
    EXPECT_EQ(label(), "只有中文");
    m->setLang("en");
    frames(1);
    EXPECT_EQ(label(), "");
    EXPECT_EQ(m->GetValue("no.such.key"), "");
}

TEST_F(LocalizationTest, AMalformedTableIsReportedByNameAndLineAtLoad) {
    // The old engine goes first, so that the manager fetched below belongs to the one reading the
    // broken tables.
    engine_.reset();
    const auto dir = std::filesystem::temp_directory_path() / "soothe-bad-tables";
    std::filesystem::create_directories(dir / "text");
    {
        // There is no line feed at the end, so no empty fourth line is reported. The temporary
        // streams close at once, before the engine reads the files.
        std::ofstream(dir / "text" / "zh.txt") << "a=甲\nbroken\na=乙";
        std::ofstream(dir / "text" / "en.txt") << "a=A";
    }
    EngineConfig c = testConfig();
    c.dataDir = dir.string();
    engine_ = std::make_unique<Engine>(c);
    auto* m = LocalizationManager::GetInstance();
    EXPECT_TRUE(log.has(LogLevel::Error, "Text table zh line 2: no \"=\" in \"broken\""));
    EXPECT_TRUE(log.has(LogLevel::Error, "Text table zh line 3: key \"a\" again (the first one is kept)"));
    EXPECT_EQ(m->dic1.at("a"), "甲");
    EXPECT_EQ(m->dic2.at("a"), "A");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace soothe::test
