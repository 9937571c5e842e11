/*
 * Reads, tests and lists files under root_. The filesystem queries take an error_code, so a
 * missing path gives an empty result or false and not an exception.
 */
#include "platform/posix/PosixGameFiles.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace soothe {

std::optional<std::string> PosixGameFiles::read(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::path(root_) / path;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;  // a folder or a FIFO is no game file
    // Opening at the end makes tellg give the size for the buffer. An empty file yields an empty
    // string, not nullopt.
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string body(size_t(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(body.data(), std::streamsize(body.size()))) return std::nullopt;
    return body;
}

bool PosixGameFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(root_) / path, ec);
}

std::vector<std::string> PosixGameFiles::list(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error midway keeps the names found so
    // far, in no set order.
    for (auto it = fs::directory_iterator(fs::path(root_) / folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string n = it->path().filename().string();
        // Comparing sizes first keeps the subtraction from wrapping below zero.
        if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(n);
    }
    return out;
}

}  // namespace soothe
