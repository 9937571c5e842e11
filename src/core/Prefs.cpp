#include "core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace fs = std::filesystem;

namespace soothe {

Prefs::Prefs(std::string file) : file_(std::move(file)) {
    if (!file_.empty()) load();
}

std::string Prefs::defaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "soothe" / "prefs.json").string();
}

void Prefs::load() {
    std::error_code ec;
    // A temporary left by an interrupted write is not the store.
    fs::remove(file_ + ".tmp", ec);
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        auto doc = nlohmann::json::parse(body);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        std::map<std::string, Value> read;
        for (auto& [k, v] : doc.items()) {
            if (v.is_number_integer())
                read[k] = v.get<int32_t>();
            else if (v.is_string())
                read[k] = v.get<std::string>();
            else
                throw std::runtime_error("value of \"" + k + "\" is neither an integer nor a text");
        }
        values_ = std::move(read);
    } catch (const std::exception& e) {
        // Keep the unreadable file for the player or support to look at.
        const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
        const std::string aside = file_ + ".unreadable-" + std::to_string(stamp);
        fs::rename(file_, aside, ec);
        Log::error("Prefs store " + file_ + " cannot be read (" + e.what() + "); moved to " + aside +
                   " and starting on defaults");
        values_.clear();
    }
}

void Prefs::save() {
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int32_t>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<std::string>(v);
    }
    const std::string body = doc.dump(1);
    const std::string tmp = file_ + ".tmp";
    std::error_code ec;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < body.size()) {
        ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0) ::close(fd);
    if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) ok = false;
    if (!ok) {
        lastError_ = "cannot write " + file_ + ": " + std::strerror(errno);
        fs::remove(tmp, ec);
        Log::error("Prefs store " + lastError_);
        return;
    }
    lastError_.clear();
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    values_[key] = value;
    save();
}

void Prefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) save();
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

std::vector<std::pair<std::string, std::string>> Prefs::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int32_t>(&v))
            out.emplace_back(k, std::to_string(*i));
        else
            out.emplace_back(k, std::get<std::string>(v));
    }
    return out;
}

}  // namespace soothe
