// Sprites known at start-up: from the art build's size list, or by reading
// each picture's header where there is no list.

#include "core/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

class SpriteList : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "sprites");
        // The header is all the scan reads: signature, IHDR, 6 x 4.
        const unsigned char header[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                          'I',  'H', 'D', 'R', 0,    0,    0,    6,    0, 0, 0, 4};
        std::ofstream(root / "sprites" / "here.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
        std::ofstream(root / "sprites" / "pivots.txt") << "later 0.5 0\n";
    }
    void TearDown() override { fs::remove_all(root); }
    void list(const std::string& text) { std::ofstream(root / "sprites" / "sizes.txt") << text; }

    const fs::path root = fs::temp_directory_path() / ("soothe-sprites-" + std::to_string(::getpid()));
};

// The web page's second package brings pictures after start-up: the list
// makes them known, with their sizes and pivots, before their files arrive.
TEST_F(SpriteList, ListedSpritesAreKnownBeforeTheirFilesExist) {
    list("here 6 4\nlater 30 20\n");
    Resources res("/nowhere", root);
    const Sprite* later = res.sprite("later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->widthPx, 30);
    EXPECT_EQ(later->heightPx, 20);
    EXPECT_EQ(later->file, (root / "sprites" / "later.png").string());
    EXPECT_FLOAT_EQ(later->pivot.y, 0);
    ASSERT_NE(res.sprite("here"), nullptr);
    EXPECT_EQ(res.sprite("here")->widthPx, 6);
    EXPECT_EQ(res.sprite("unlisted"), nullptr);
}

TEST_F(SpriteList, WithoutAListOrWithABadLineThePicturesAreRead) {
    struct Case {
        const char* what;
        const char* list;  // null: no list at all
        bool reported;
    };
    const Case cases[] = {
        {"no list", nullptr, false},
        {"a size that is not a number", "here 6 4\nlater wide 20\n", true},
        {"a zero size", "later 0 20\n", true},
        {"a name with a folder", "../later 30 20\n", true},
        {"a field too many", "later 30 20 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root / "sprites" / "sizes.txt");
        if (c.list) list(c.list);
        LogCapture log;
        Resources res("/nowhere", root);
        ASSERT_NE(res.sprite("here"), nullptr);
        EXPECT_EQ(res.sprite("here")->widthPx, 6);  // from the file's own header
        EXPECT_EQ(res.sprite("later"), nullptr);
        EXPECT_EQ(log.contains("sizes.txt has a bad line"), c.reported);
    }
}

}  // namespace
}  // namespace soothe::test
