#pragma once
// Shared set-up of the fuzz targets: the game's data folders, a private
// scratch folder per process, and a way to report a broken invariant.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace soothe {
class Resources;
}

namespace soothe::fuzz {

std::string dataDir();
std::string assetDir();
// An empty folder of this process, emptied again on every call:
// $SOOTHE_FUZZ_SCRATCH when set (the fixed-seed runs give each target its
// own, so the path is the same every run), else one named after the process.
std::filesystem::path scratch();
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Hands a fresh engine's resources the game's sound clips, read once per
// process, as stand-ins of the same names and lengths (to 1/100 s) at a low
// sample rate:
// nothing headless hears them, and copying every clip's samples for each
// input took a third of the time.
void shareClips(Resources& res);
// Prints what broke and aborts, so the fuzzer keeps the input.
[[noreturn]] void broken(const std::string& what);

}  // namespace soothe::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
