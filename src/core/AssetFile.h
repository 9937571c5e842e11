#pragma once
// Art and sound files are read only when they are regular files within a
// size limit for their kind: a pipe would block the frame that opens it, a
// device or a huge file would read until memory runs out, and a folder is
// not an empty file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace soothe {

enum class AssetKind { List, Picture, Sound };

// The largest file of each kind: a list of names and numbers, a PNG (twice
// a 4K screen each side, stored without compression), a WAV (over 45 minutes
// of 48 kHz stereo).
constexpr uintmax_t maxAssetBytes(AssetKind kind) {
    switch (kind) {
        case AssetKind::List:
            return uintmax_t(1) << 20;
        case AssetKind::Picture:
            return uintmax_t(128) << 20;
        case AssetKind::Sound:
            return uintmax_t(256) << 20;
    }
    return 0;
}
// Empty when `file` may be read as `kind`; else why not ("not a regular file", ...).
std::string assetFileProblem(const std::filesystem::path& file, AssetKind kind);

}  // namespace soothe
