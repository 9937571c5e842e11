// The POSIX platform pieces headless runs and tests share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixGameFiles.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

TEST(PosixGameFiles, ReadsRegularFilesOnlyAndListsByEnding) {
    const fs::path root = fs::temp_directory_path() / ("soothe-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes" / "Menu.json");  // a folder with a file's name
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
        EXPECT_GE(now, last);
        last = now;
    }
}

}  // namespace
}  // namespace soothe::test
