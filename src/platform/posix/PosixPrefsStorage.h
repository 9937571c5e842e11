#pragma once
// The prefs store as one file (prefs.json) in the user's data folder.
//
// A write goes to a temporary file of its own (name, process id, counter),
// is flushed, renamed over the store, and the folder is flushed so the new
// name survives a power cut. Writers hold an exclusive lock on a lock file
// beside the store (prefs.json.lock) for the whole write, so two runs on one
// store take turns (a write reads the store again under the lock, so what
// it writes is built on the latest store); temporaries present while the lock is held are leftovers
// of killed writers and are removed on the next read.

#include <string>

#include "core/Platform.h"

namespace soothe {

class PosixPrefsStorage : public PrefsStorage {
public:
    explicit PosixPrefsStorage(std::string file) : file_(std::move(file)) {}

    std::string name() const override { return file_; }
    Read read() override;
    bool replace(const std::string& body, std::string& error) override;
    bool moveAside(const std::string& seen, std::string& aside, std::string& error) override;
    bool update(const Merge& merge, std::string& error) override;

    // $XDG_DATA_HOME/soothe/prefs.json, or ~/.local/share/soothe/prefs.json.
    static std::string defaultFile();
    // How long a write waits for another run's lock before giving up.
    static constexpr int kLockWaitMs = 2000;

private:
    std::string file_;
    unsigned writes_ = 0;
};

}  // namespace soothe
