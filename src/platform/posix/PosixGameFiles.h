#pragma once
// The game's files in a folder of the file system (the data folder next to
// the binary, or the build's asset folder).

#include <string>

#include "core/Platform.h"

namespace soothe {

class PosixGameFiles : public GameFiles {
public:
    explicit PosixGameFiles(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> read(const std::string& path) override;
    // Sized with fstat on the open file: a sparse or endless file is refused unread.
    std::optional<std::string> readAtMost(const std::string& path, size_t maxBytes, bool& tooLarge) override;
    bool exists(const std::string& path) const override;
    std::vector<std::string> list(const std::string& folder, const std::string& suffix) const override;

private:
    std::string root_;
};

}  // namespace soothe
