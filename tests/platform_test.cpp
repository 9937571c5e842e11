// The POSIX platform pieces headless runs and tests share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/Resources.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixGameFiles.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// The scenes folder holds a regular file, a folder and a FIFO that all end in .json, so the name
// alone cannot decide what counts as a file. The process id in the root's name keeps runs side by
// side apart.
TEST(PosixGameFiles, ReadsRegularFilesOnlyAndListsByEnding) {
    const fs::path root = fs::temp_directory_path() / ("soothe-files-" + std::to_string(::getpid()));
    // What an earlier run with the same process id left behind must go first, or mkfifo would fail
    // on the existing name.
    fs::remove_all(root);
    fs::create_directories(root / "scenes" / "Menu.json");  // a folder with a file's name
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // anything reads it. The escapes are one three-byte UTF-8 character, which must come back byte
    // for byte.
    std::ofstream(root / "scenes" / "Play.json", std::ios::binary) << "{\"a\": \"\xe4\xb8\xad\"}";
    std::ofstream(root / "scenes" / "notes.txt") << "x";
    ASSERT_EQ(::mkfifo((root / "scenes" / "Pipe.json").c_str(), 0644), 0);
    PosixGameFiles files(root.string());

    EXPECT_EQ(files.read("scenes/Play.json"), std::optional<std::string>("{\"a\": \"\xe4\xb8\xad\"}"));
    EXPECT_EQ(files.read("scenes/Menu.json"), std::nullopt);
    EXPECT_EQ(files.read("scenes/Pipe.json"), std::nullopt);  // returns at once, never waits for a writer
    EXPECT_EQ(files.read("scenes/Missing.json"), std::nullopt);
    EXPECT_TRUE(files.exists("scenes/Play.json"));
    EXPECT_FALSE(files.exists("scenes/Menu.json"));
    // Menu.json and Pipe.json have the ending but are not regular files, and notes.txt is regular
    // but has another ending. The name comes back without its folder.
    EXPECT_EQ(files.list("scenes", ".json"), std::vector<std::string>{"Play.json"});
    EXPECT_TRUE(files.list("nowhere", ".json").empty());
    fs::remove_all(root);
}

TEST(PosixClock, NeverGoesBack) {
    PosixClock clock;
    double last = clock.seconds();
    EXPECT_GE(last, 0.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = clock.seconds();
        // Equal readings are allowed, since two calls may fall within one tick of the clock.
        EXPECT_GE(now, last);
        last = now;
    }
}

}  // namespace
}  // namespace soothe::test

namespace soothe::test {
namespace {

// Game files a host serves from elsewhere (a browser's store, an app package).
class ServedFiles : public GameFiles {
public:
    std::map<std::string, std::string> files;
    // Mutable because the const exists() records its question too.
    mutable std::vector<std::string> asked;
    std::optional<std::string> read(const std::string& path) override {
        asked.push_back(path);
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool exists(const std::string& path) const override {
        asked.push_back(path);
        return files.count(path) > 0;
    }
    std::vector<std::string> list(const std::string&, const std::string&) const override { return {}; }
};

TEST(GameFilesSeam, ResourcesReadSceneDataThroughThePlatform) {
    ServedFiles served;
    served.files["/game/build.json"] = R"({"scenes": ["Menu"]})";
    served.files["/game/scenes/Menu.json"] = R"({"nodes": []})";
    served.files["/game/text/en.txt"] = "hello=Hello";
    // This file is there but does not parse; sceneFile must throw DataError for it just as for the
    // missing Other.
    served.files["/game/scenes/Broken.json"] = "{";
    Resources res("/game", "/assets");
    res.setFiles(&served);
    EXPECT_EQ(res.buildOrder(), std::vector<std::string>{"Menu"});
    EXPECT_TRUE(res.sceneExists("Menu"));
    EXPECT_FALSE(res.sceneExists("Other"));
    EXPECT_TRUE(res.sceneFile("Menu").contains("nodes"));
    EXPECT_EQ(res.text("en"), std::optional<std::string>("hello=Hello"));
    EXPECT_THROW(res.sceneFile("Broken"), DataError);
    EXPECT_THROW(res.sceneFile("Other"), DataError);
    // The first path asked for carries the root given to the constructor, so the lookup went
    // through the served files and not the disk.
    EXPECT_EQ(served.asked.front(), "/game/build.json");
}

}  // namespace
}  // namespace soothe::test
