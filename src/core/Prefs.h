#pragma once
// The persistent key-value store of integers and texts. Every change is
// written at once through the platform's PrefsStorage, which replaces the
// whole store atomically, so a crash leaves the old store or the new one;
// while writes are held (the engine holds them for a frame) the changes wait
// for flush() and go out as one write.
//
// Several runs may share one store: a write re-reads it under the storage's
// lock and writes back only the keys this run changed, over what the others
// saved meanwhile, so no run's save is undone by another's stale copy.
//
// At start: a value that is neither an integer nor a text is left out and
// reported, the store as it was is moved aside, and the good values are
// written back at once; a store that is not a JSON object at all is moved
// aside, reported, and the game starts on defaults; a store that cannot be opened at all (no permission,
// a folder, not a regular file) is left in place and reported, and this run
// keeps its changes in memory without ever writing over it. A store over
// PrefsStorage::kMaxBytes is moved aside like a bad one. Integers beyond
// 32 bits (or too long for 64, read as floating-point numbers) are clamped
// and reported, never wrapped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Platform.h"

namespace soothe {

class Prefs {
public:
    // Null storage keeps the store in memory only. The storage must outlive it.
    explicit Prefs(PrefsStorage* storage = nullptr);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key and its text together may hold this many bytes; a longer one is refused.
    static constexpr size_t kMaxValueBytes = 64 * 1024;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Entries in key order, values as text.
    std::vector<std::pair<std::string, std::string>> entries() const;
    // The store's name (its path), empty in memory.
    std::string file() const;
    // Set after a failed or refused write; the values stay in memory.
    const std::string& lastError() const { return lastError_; }
    // True when the store could not be opened at start: nothing is written.
    bool detached() const { return detached_; }

    // Takes in what another run saved since (when the storage can tell),
    // with this run's unsaved changes on top. The engine calls it as a frame begins.
    void refresh();
    // Changes wait for flush() instead of being written one by one.
    void holdWrites() { held_ = true; }
    // Writes what waits, in one write, and ends the hold.
    void flush();
    // Writes that reached the store, and writes that failed, this run.
    int64_t writesDone() const { return writesDone_; }
    int64_t writesFailed() const { return writesFailed_; }
    // Changes this run made that are not in the store (failed writes, or a
    // store that was not opened).
    bool unsaved() const { return !changes_.empty() || clearedAll_; }

private:
    using Value = std::variant<int32_t, std::string>;
    using Values = std::map<std::string, Value>;
    void load(bool retry);
    void changed();
    bool fits(const std::string& key, size_t valueBytes);
    void save();
    bool merge(const PrefsStorage::Read& now, std::string& body);
    void onTop(Values& base) const;
    // False with `error` when the body is no store at all; values that are
    // neither integers nor texts are left out of `out` and named in `dropped`.
    bool parse(const std::string& body, Values& out, std::string& error, std::string& dropped) const;

    PrefsStorage* storage_;
    Values values_;
    // Keys this run set (a value) or deleted (none) since the last write.
    std::map<std::string, std::optional<Value>> changes_;
    bool clearedAll_ = false;
    bool held_ = false;
    std::string lastError_;
    bool detached_ = false;
    int64_t writesDone_ = 0, writesFailed_ = 0;
};

}  // namespace soothe
