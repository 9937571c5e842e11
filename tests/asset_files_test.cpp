// Art and sound files that are not what they seem: pipes, devices, folders
// and huge files are refused with a reason, and start-up goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Log.h"
#include "core/Resources.h"
#include "support/WavHeader.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// One WAV header of `frames` 16-bit mono samples, the samples left sparse.
void writeSparseWav(const fs::path& file, uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    writeWavHeader(out, 1, frames);
    out.close();
    fs::resize_file(file, 44 + uintmax_t(frames) * 2);
}

class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "sounds");
        const unsigned char header[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                          'I',  'H', 'D', 'R', 0,    0,    0,    6,    0, 0, 0, 4};
        std::ofstream(root / "sprites" / "here.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
        writeSparseWav(root / "sounds" / "Bg1.wav", 4800);
    }
    void TearDown() override { fs::remove_all(root); }

    const fs::path root = fs::temp_directory_path() / ("soothe-assets-" + std::to_string(::getpid()));
};

using Make = std::function<void(const fs::path&)>;
const Make fifo = [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); };
const Make folder = [](const fs::path& f) { fs::create_directory(f); };
const Make devZero = [](const fs::path& f) { fs::create_symlink("/dev/zero", f); };
// A sparse file of `mib` MiB after a valid start.
Make huge(uintmax_t mib) {
    return [mib](const fs::path& f) {
        if (!fs::exists(f)) std::ofstream(f) << "here 6 4\n";
        fs::resize_file(f, mib << 20);
    };
}

// Every scan and load returns (no pipe is ever opened for reading), and the
// sprite list falls back to the pictures' headers.
TEST_F(AssetFiles, OnlyRegularFilesWithinTheirKindsSizeAreRead) {
    struct Case {
        const char* what;
        const char* file;  // under the asset folder
        Make make;
        const char* reported;
    };
    const Case cases[] = {
        {"size list as a pipe", "sprites/sizes.txt", fifo, "sizes.txt cannot be read: not a regular file"},
        {"size list as a folder", "sprites/sizes.txt", folder, "sizes.txt cannot be read: not a regular file"},
        {"size list on /dev/zero", "sprites/sizes.txt", devZero, "sizes.txt cannot be read: not a regular file"},
        {"size list of 2 MiB", "sprites/sizes.txt", huge(2), "sizes.txt cannot be read: file is larger than 1 MiB"},
        {"pivot list as a pipe", "sprites/pivots.txt", fifo, "pivots.txt cannot be read: not a regular file"},
        {"picture header as a pipe", "sprites/later.png", fifo, "Unreadable sprite file"},
        {"music on /dev/zero", "sounds/Bg1.wav", devZero, "Bg1.wav: not a regular file"},
        {"music as a pipe", "sounds/Bg1.wav", fifo, "Bg1.wav: not a regular file"},
        {"music as a folder", "sounds/Bg1.wav", folder, "Bg1.wav: not a regular file"},
        {"music of 300 MiB", "sounds/Bg1.wav", huge(300), "Bg1.wav: file is larger than 256 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const fs::path file = root / c.file;
        if (fs::path(c.file).filename() == "Bg1.wav") fs::remove(file);
        c.make(file);
        LogCapture log;
        Resources res("/nowhere", root);
        ASSERT_NE(res.sprite("here"), nullptr);
        EXPECT_EQ(res.sprite("here")->widthPx, 6);  // from the picture's own header
        EXPECT_EQ(res.clip("Bg1") != nullptr, fs::path(c.file).filename() != "Bg1.wav");
        EXPECT_TRUE(log.contains(c.reported));
    }
}

}  // namespace
}  // namespace soothe::test
