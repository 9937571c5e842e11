#pragma once
// A whole file's bytes, read-only. Mapped where the platform can, so a 5 MB
// font costs only the pages its glyphs touch, and opening it reads nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soothe::render {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool open(const std::string& path);
    void close();
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> copy_;  // where mapping is not available
};

}  // namespace soothe::render
