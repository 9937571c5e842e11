#include "standins/UrlLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "core/WebAddress.h"

extern char** environ;

namespace soothe {

UrlLauncher::~UrlLauncher() { reap(); }

void UrlLauncher::reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

bool UrlLauncher::open(const std::string& url, std::string& error) {
    reap();
    // The last gate before another program: whatever slipped past the others
    // (a leading '-' would be read as an option) stops here.
    if (std::string why; !webAddress(url, why)) {
        error = "refused to open \"" + url + "\": " + why;
        return false;
    }
    std::string program = program_, arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    // The opener's chatter would mix into the game's own output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + program_ + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace soothe
