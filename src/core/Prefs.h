#pragma once
// The persistent key-value store of integers and texts. Every change is
// written at once through the platform's PrefsStorage, which replaces the
// whole store atomically, so a crash leaves the old store or the new one.
//
// At start: a store with bad contents is moved aside, reported, and the game
// starts on defaults; a store that cannot be opened at all (no permission,
// a folder, not a regular file) is left in place and reported, and this run
// keeps its changes in memory without ever writing over it. Integers beyond
// 32 bits are clamped and reported, never wrapped.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace soothe {

class PrefsStorage;

class Prefs {
public:
    // Null storage keeps the store in memory only. The storage must outlive it.
    explicit Prefs(PrefsStorage* storage = nullptr);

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

private:
    using Value = std::variant<int32_t, std::string>;
    void load(bool retry);
    void save();
    bool parse(const std::string& body, std::map<std::string, Value>& out, std::string& error) const;

    PrefsStorage* storage_;
    std::map<std::string, Value> values_;
    std::string lastError_;
    bool detached_ = false;
};

}  // namespace soothe
