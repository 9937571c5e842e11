#pragma once
// Opens an address with the desktop's opener program (xdg-open). The
// address goes to the program as one argument — no shell ever reads it.

#include <sys/types.h>

#include <string>
#include <vector>

namespace soothe {

class UrlLauncher {
public:
    explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    // Starts the program and returns at once; false with `error` when it
    // cannot be started.
    bool open(const std::string& url, std::string& error);
    // Collects children that have ended, without waiting (never blocks a frame).
    void reap();
    size_t running() const { return children_.size(); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace soothe
