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
// An empty folder of this process, emptied again on every call.
std::filesystem::path scratch();
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Hands the game's sound clips, read once per process, to a fresh engine's
// resources: reading every WAV again for each input would take most of the time.
void shareClips(Resources& res);
// Prints what broke and aborts, so the fuzzer keeps the input.
[[noreturn]] void broken(const std::string& what);

}  // namespace soothe::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
