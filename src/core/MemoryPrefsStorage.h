#pragma once
// A prefs store held in memory: for tests, and for hosts that keep prefs
// elsewhere and hand the body over. `failNext*` make the next call fail.

#include <optional>
#include <string>
#include <utility>

#include "core/Platform.h"

namespace soothe {

class MemoryPrefsStorage : public PrefsStorage {
public:
    std::optional<std::string> body;       // nullopt: no store yet
    std::string unreadable;                // non-empty: read() fails with this reason
    std::string failWrites;                // non-empty: replace() fails with this reason
    std::optional<std::string> asideBody;  // what moveAside kept
    int writes = 0;
    bool otherWrote = false;  // changedElsewhere() answers it once

    std::string name() const override { return "memory"; }
    Read read() override {
        if (!unreadable.empty()) return {Found::Unreadable, "", unreadable};
        if (!body) return {Found::Missing, "", ""};
        if (body->size() > kMaxBytes) return {Found::TooLarge, "", std::to_string(body->size()) + " bytes"};
        return {Found::Ok, *body, ""};
    }
    bool replace(const std::string& b, std::string& error) override {
        if (!failWrites.empty()) {
            error = failWrites;
            return false;
        }
        body = b;
        ++writes;
        return true;
    }
    bool changedElsewhere() override { return std::exchange(otherWrote, false); }
    bool moveAside(const std::string& seen, std::string& aside, std::string& error) override {
        if (!body || (*body != seen && !(seen.empty() && body->size() > kMaxBytes))) {
            error.clear();
            return false;
        }
        asideBody = std::move(body);
        body.reset();
        aside = "memory.unreadable";
        return true;
    }
};

}  // namespace soothe
