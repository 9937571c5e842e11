/*
 * Reads and lists the game's files below one root folder. read() is readAtMost() with the limit
 * out of the way, so both share one path: open, fstat on the descriptor, then a loop that collects
 * the bytes. Failures come back as nullopt, with tooLarge set only when size was the reason.
 */
#include "platform/posix/PosixGameFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace soothe {

std::optional<std::string> PosixGameFiles::read(const std::string& path) {
    bool tooLarge = false;
    return readAtMost(path, SIZE_MAX, tooLarge);
}

std::optional<std::string> PosixGameFiles::readAtMost(const std::string& path, size_t maxBytes, bool& tooLarge) {
    tooLarge = false;
    const std::string p = (fs::path(root_) / path).string();
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;  // a folder or a FIFO is no game file
    // A file of exactly maxBytes passes: with a limit of 100, 100 bytes are read and 101 refused.
    if (uint64_t(st.st_size) > maxBytes) {
        tooLarge = true;
        return std::nullopt;
    }
    std::string body;
    body.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        // It grew while read: refused like one that was too big at the start.
        if (body.size() + size_t(n) > maxBytes) {
            tooLarge = true;
            return std::nullopt;
        }
        body.append(buf, size_t(n));
    }
    return body;
}

bool PosixGameFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(root_) / path, ec);
}

// Gives bare file names, without the folder, in whatever order the system lists them; subfolders
// are not entered. A folder that cannot be opened gives an empty list.
std::vector<std::string> PosixGameFiles::list(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(fs::path(root_) / folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // An error code of its own: a failure on one entry skips that entry, while one in `ec`
        // would end the loop.
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string n = it->path().filename().string();
        if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(n);
    }
    return out;
}

}  // namespace soothe
