// docs/toys.md against the repository: every path it names exists and every
// scene of the build has its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SceneNames.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// The folder must come without a trailing slash: the parent of /r/tests/ is /r/tests, not /r.
const fs::path kRoot = fs::path(SOOTHE_TEST_DIR).parent_path();

// A file that cannot be opened gives an empty string and no error, so each test on the document
// has to fail on empty text by itself.
std::string readToys() {
    std::ifstream in(kRoot / "docs" / "toys.md");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words in backticks that are paths in the repository (they hold a '/').
std::vector<std::string> pathsIn(const std::string& text) {
    std::vector<std::string> out;
    // Each turn ends with `open` on the closing backtick, so the next search starts after the pair
    // and text between two pairs is never taken for a word.
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string word = text.substr(open + 1, close - open - 1);
        // A word with a space is dropped even if it holds a '/', since it reads as a command or a
        // phrase and not as one path.
        if (word.find('/') != std::string::npos && word.find(' ') == std::string::npos) out.push_back(word);
        open = close;
    }
    return out;
}

// '*' in the last part of a path stands for any run of characters.
bool matches(const std::string& pattern, const std::string& name) {
    // Only the first '*' is a wildcard; a second one would be compared as a plain character of the
    // tail.
    const size_t star = pattern.find('*');
    if (star == std::string::npos) return pattern == name;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test comes first: it stops head and tail from sharing characters and keeps the
    // subtraction below from wrapping. "press_*.svg" needs 6 + 4 characters, so "press.svg" with 9
    // fails here.
    return name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool exists(const std::string& path) {
    const fs::path p = kRoot / path;
    if (path.find('*') == std::string::npos) return fs::exists(p);
    // directory_iterator throws on a folder that is not there, so this check turns that case into
    // a plain false.
    if (!fs::is_directory(p.parent_path())) return false;
    for (const auto& entry : fs::directory_iterator(p.parent_path()))
        if (matches(p.filename().string(), entry.path().filename().string())) return true;
    return false;
}

TEST(ToysDoc, EveryPathItNamesExists) {
    const std::vector<std::string> paths = pathsIn(readToys());
    // Without a floor on the count, an unread document would give an empty loop and a passing
    // test.
    ASSERT_GT(paths.size(), 100u) << "docs/toys.md read";
    for (const std::string& path : paths) EXPECT_TRUE(exists(path)) << path;
}

TEST(ToysDoc, EveryBuiltSceneHasItsRow) {
    // The search includes both backticks and the whole path, so a scene whose name is part of
    // another's cannot pass on that one's row.
    const std::string text = readToys();
    for (const char* scene : scenes::kBuilt)
        EXPECT_NE(text.find(std::string("`data/scenes/") + scene + ".json`"), std::string::npos) << scene;
}

TEST(ToysDoc, PathPatternsMatchOnlyWhatTheySay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "knife*.svg" against "knife.svg" shows that '*' may stand for nothing at all.
    for (const Case c : {Case{"press_*.svg", "press_head.svg", true}, Case{"press_*.svg", "press.svg", false},
                         Case{"knife*.svg", "knife.svg", true}, Case{"knife*.svg", "knife.png", false},
                         Case{"net.svg", "net.svg", true}, Case{"net.svg", "nets.svg", false}}) {
        EXPECT_EQ(matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

}  // namespace
}  // namespace soothe::test
