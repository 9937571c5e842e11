#pragma once
// The persistent key-value store of integers and texts. Every change is
// written at once to one file, replaced atomically (temporary file, flush,
// rename), so a crash leaves the old store or the new one, never a mix.
// A store that cannot be read is moved aside and the game starts on defaults.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace soothe {

class Prefs {
public:
    // An empty path keeps the store in memory only.
    explicit Prefs(std::string file = "");

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Entries in key order, values as text.
    std::vector<std::pair<std::string, std::string>> entries() const;
    const std::string& file() const { return file_; }
    // Set after a failed write; the values stay in memory.
    const std::string& lastError() const { return lastError_; }

    // The user's data folder for the store ($XDG_DATA_HOME/soothe or ~/.local/share/soothe).
    static std::string defaultFile();

private:
    void load();
    void save();
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value> values_;
    std::string file_;
    std::string lastError_;
};

}  // namespace soothe
