/*
 * Gives read-only access to a whole file, through a private memory mapping where POSIX mmap exists
 * and otherwise through a copy held in a vector. open() first drops whatever was held, and close()
 * releases either kind, so one object can be used for several files in turn. A pointer from data()
 * is no longer valid after the next open() or close().
 */
#include "render/MappedFile.h"

#include <fstream>

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define SOOTHE_HAVE_MMAP 1
#endif

namespace soothe::render {

MappedFile::~MappedFile() { close(); }

void MappedFile::close() {
#if SOOTHE_HAVE_MMAP
    if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
#endif
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    copy_.clear();
}

bool MappedFile::open(const std::string& path) {
    close();
#if SOOTHE_HAVE_MMAP
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A zero-length mapping is refused by mmap, so an empty file goes on to the stream path below,
    // as does a failed mapping.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<const uint8_t*>(p);
            size_ = size_t(st.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
    if (mapped_) return true;
#endif
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    copy_.resize(size_t(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(copy_.data()), std::streamsize(copy_.size()))) return false;
    data_ = copy_.data();
    size_ = copy_.size();
    return true;
}

}  // namespace soothe::render
