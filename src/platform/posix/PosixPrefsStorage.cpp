/*
 * Keeps the prefs in one file that several runs may share. A write goes through update(): take the
 * lock, read the store, let the merge build the new body, write that to a temporary and rename it
 * into place. replace() is an update whose merge ignores what was read. read() needs the lock only
 * for cleaning up, while moveAside() holds it so that the store cannot change under another run's
 * update between the comparison and the rename.
 */
#include "platform/posix/PosixPrefsStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace soothe {

namespace {

std::string why(int err) { return std::strerror(err); }

// An open descriptor, closed on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The lock beside the store, held while the object lives. A run that keeps
// it too long (stopped in a debugger) makes us fail rather than hang a frame.
class StoreLock {
public:
    // Tries the lock about once a millisecond until waitMs has passed; the first try is made even
    // with a wait of 0. Closing fd_ releases the lock, and the lock file itself stays: if it were
    // deleted, two runs could each lock a different file of that name. flock ties the lock to this
    // one open, so a second StoreLock on the same store waits even within one process.
    StoreLock(const std::string& file, int waitMs)
        : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_.fd < 0) {
            error_ = "cannot open its lock file: " + why(errno);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (::flock(fd_.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = "cannot lock it: " + why(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= until) {
                error_ = "another run holds its lock";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        held_ = true;
    }
    bool held() const { return held_; }
    const std::string& error() const { return error_; }

private:
    Fd fd_;
    bool held_ = false;
    std::string error_;
};

// A write may take only part of the body, so it goes on from `done` until all is out. On false,
// errno holds the reason for the caller's message.
bool writeAll(int fd, const std::string& body) {
    size_t done = 0;
    while (done < body.size()) {
        const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, and the caller would report an old one.
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Never waits on a FIFO or a device: anything but a regular file is refused.
PrefsStorage::Read readStore(const std::string& file) {
    using Found = PrefsStorage::Found;
    Fd in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.fd < 0) {
        if (errno == ENOENT) return {Found::Missing, "", ""};
        return {Found::Unreadable, "", why(errno)};
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return {Found::Unreadable, "", why(errno)};
    if (S_ISDIR(st.st_mode)) return {Found::Unreadable, "", "it is a folder"};
    if (!S_ISREG(st.st_mode)) return {Found::Unreadable, "", "it is not a regular file"};
    if (uint64_t(st.st_size) > PrefsStorage::kMaxBytes)
        return {Found::TooLarge, "", std::to_string(st.st_size) + " bytes"};
    std::string body;
    char buf[16384];
    // The size may grow while we read (another program appending).
    while (body.size() <= PrefsStorage::kMaxBytes) {
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {Found::Unreadable, "", why(errno)};
        if (n == 0) break;
        body.append(buf, size_t(n));
    }
    // The loop stops as soon as the body passes the limit, so at most one buffer is read beyond
    // it. A body of exactly kMaxBytes goes round once more, finds the end and is Ok.
    if (body.size() > PrefsStorage::kMaxBytes) return {Found::TooLarge, "", "it grew while read"};
    return {Found::Ok, std::move(body), ""};
}

// Temporaries of writes that never reached their rename. Only called under
// the lock: then no live writer owns one.
void removeLeftovers(const std::string& file) {
    const fs::path store(file);
    const std::string prefix = store.filename().string() + ".tmp";
    std::error_code ec;
    const fs::path folder = store.has_parent_path() ? store.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // For prefs.json this takes "prefs.json.tmp" and "prefs.json.tmp-4321-1", but not
        // "prefs.json.tmpl", the lock file or a store moved aside.
        if (n.compare(0, prefix.size(), prefix) == 0 && (n.size() == prefix.size() || n[prefix.size()] == '-')) {
            std::error_code rm;
            if (!it->is_directory(rm)) fs::remove(it->path(), rm);
        }
    }
}

// Flushing the folder makes the rename itself durable. On false the new file is already in place;
// only its survival of a power cut is in doubt.
bool syncFolder(const std::string& file, std::string& error) {
    const fs::path p(file);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
        error = "stored, but its folder was not flushed: " + why(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string PosixPrefsStorage::defaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable set to nothing counts as unset. Without HOME the path starts at the current
    // folder.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "soothe" / "prefs.json").string();
}

PrefsStorage::Read PosixPrefsStorage::read() {
    {
        // A read-only folder has no lock and nothing to clean: read anyway.
        StoreLock lock(file_, kLockWaitMs);
        if (lock.held()) removeLeftovers(file_);
    }
    // Read without the lock: writers swap in a whole file by rename, so this opens either the old
    // store or the new one, not a half-written one.
    return readStore(file_);
}

bool PosixPrefsStorage::replace(const std::string& body, std::string& error) {
    return update(
        [&body](const Read&, std::string& out) {
            out = body;
            return true;
        },
        error);
}

bool PosixPrefsStorage::update(const Merge& merge, std::string& error) {
    std::error_code ec;
    const fs::path store(file_);
    // Must come before the lock, whose file lies in the same folder. An error here is not looked
    // at, because opening the lock file then fails and reports it.
    if (store.has_parent_path()) fs::create_directories(store.parent_path(), ec);
    StoreLock lock(file_, kLockWaitMs);
    if (!lock.held()) {
        error = lock.error();
        return false;
    }
    std::string body;
    // A merge that returns false wants nothing written, which counts as success. It runs with the
    // lock held, so a merge that called update() on this store would wait out kLockWaitMs and
    // fail.
    if (!merge(readStore(file_), body)) return true;
    // Process 4321 writes prefs.json.tmp-4321-1 first, then -2. O_EXCL makes the open fail rather
    // than reuse a file already there.
    const std::string tmp = file_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writes_);
    Fd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd < 0) {
        error = "cannot create " + tmp + ": " + why(errno);
        return false;
    }
    // The data is flushed before the rename, or a power cut could leave the new name on an
    // incomplete file.
    bool ok = writeAll(out.fd, body) && ::fsync(out.fd) == 0;
    if (ok) {
        // Closed by hand because close can still report a write error. The -1 keeps the destructor
        // from closing the number again.
        ok = ::close(out.fd) == 0;
        out.fd = -1;
    }
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        // Taken before the unlink, which may overwrite errno.
        error = why(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return syncFolder(file_, error);
}

// False with an empty error means the store is no longer what the caller saw and was left alone;
// false with a text means the lock or the rename failed.
bool PosixPrefsStorage::moveAside(const std::string& seen, std::string& aside, std::string& error) {
    StoreLock lock(file_, kLockWaitMs);
    if (!lock.held()) {
        error = lock.error();
        return false;
    }
    // Another run may have replaced it since we read it: then keep theirs.
    const Read now = readStore(file_);
    // readStore() returns no body for a store that is too large, so there an empty `seen` is what
    // matches.
    const bool same = now.found == Found::TooLarge ? seen.empty() : now.found == Found::Ok && now.body == seen;
    if (!same) {
        error.clear();
        return false;
    }
    const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    aside = file_ + ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    // rename would replace an existing file, so a free name is found first: with stamp 1000,
    // ".unreadable-1000", then "-1000-2", "-1000-3".
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = file_ + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        error = why(errno);
        return false;
    }
    syncFolder(file_, error);
    // The move is done by now, so a failed folder flush is not passed on.
    error.clear();
    return true;
}

}  // namespace soothe
