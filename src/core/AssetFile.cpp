/*
 * Returns the first reason against reading a file, or an empty string; the file's type is settled
 * before its size is asked for.
 */
#include "core/AssetFile.h"

namespace fs = std::filesystem;

namespace soothe {

std::string assetFileProblem(const fs::path& file, AssetKind kind) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return "file not found";
    if (!fs::is_regular_file(st)) return "not a regular file";
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot read the file size";
    const uintmax_t limit = maxAssetBytes(kind);
    // Shifting by 20 bits turns bytes into MiB.
    if (size > limit) return "file is larger than " + std::to_string(limit >> 20) + " MiB";
    return {};
}

}  // namespace soothe
