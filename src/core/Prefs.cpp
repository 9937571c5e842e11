/*
 * Holds integer and text settings in memory and mirrors them to a storage backend as one JSON
 * object. The store is read once, in the constructor; getters answer from the map, and setters
 * change the map and then write the whole store. If loading finds a store it can neither use nor
 * move aside, the object detaches: it keeps working in memory, and save() leaves the store alone.
 */
#include "core/Prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Platform.h"

namespace soothe {

namespace {
// Held in 64 bits so that wider values can be compared before narrowing.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
}  // namespace

// Null storage is allowed: values then live in memory only.
Prefs::Prefs(PrefsStorage* storage) : storage_(storage) {
    if (storage_) load(true);
}

std::string Prefs::file() const { return storage_ ? storage_->name() : std::string(); }

// Fills `out` as it goes, so a failure can leave it partly filled. The caller passes a scratch map
// for that reason.
bool Prefs::parse(const std::string& body, std::map<std::string, Value>& out, std::string& error) const {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(body);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "not an object";
        return false;
    }
    for (auto& [k, v] : doc.items()) {
        if (v.is_string()) {
            out[k] = v.get<std::string>();
            continue;
        }
        // Out of range: the nearest end, never a wrapped value. Integers too
        // long for 64 bits arrive as floating-point numbers.
        int64_t clamped = 0;
        bool inRange = true;
        // Tested first because the JSON library also counts unsigned numbers as integers, and a
        // huge one would wrap when read as signed. For example, 3000000000 is clamped to
        // 2147483647.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            inRange = u <= uint64_t(kMax);
            clamped = inRange ? int64_t(u) : kMax;
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            inRange = i >= kMin && i <= kMax;
            clamped = i < kMin ? kMin : i > kMax ? kMax : i;
        } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
                   (v.get<double>() < double(kMin) || v.get<double>() > double(kMax))) {
            inRange = false;
            clamped = v.get<double>() < 0 ? kMin : kMax;
        } else {
            // Reached by booleans, null, arrays, objects and fractions such as 1.5. One such value
            // rejects the whole store.
            error = "value of \"" + k + "\" is neither an integer nor a text";
            return false;
        }
        out[k] = int32_t(clamped);
        if (!inRange)
            Log::error("Prefs store " + file() + ": \"" + k + "\" holds " + v.dump() + ", outside 32 bits; read as " +
                       std::to_string(clamped));
    }
    return true;
}

void Prefs::load(bool retry) {
    PrefsStorage::Read r = storage_->read();
    // A missing store is no error: the map stays empty and the first save creates the store.
    if (r.found == PrefsStorage::Found::Missing) return;
    if (r.found == PrefsStorage::Found::Unreadable) {
        // Coins and consent may be in there: never replace what we could not read.
        detached_ = true;
        lastError_ = "store " + file() + " was not opened; changes are kept for this run only";
        Log::error("Prefs store " + file() + " cannot be opened (" + r.error +
                   "); left in place, and changes this run are not saved");
        return;
    }
    std::map<std::string, Value> read;
    std::string why;
    if (parse(r.body, read, why)) {
        values_ = std::move(read);
        return;
    }
    std::string aside, error;
    // The body just read goes along, so that a store replaced since then is not the one moved
    // away. A refusal with an empty error means that it did change.
    if (storage_->moveAside(r.body, aside, error)) {
        Log::error("Prefs store " + file() + " cannot be read (" + why + "); moved to " + aside +
                   " and starting on defaults");
        // Not detached: the bad store is out of the way, so later saves write a new one.
        return;
    }
    // Another run replaced it meanwhile: read that one instead.
    if (retry && error.empty()) return load(false);
    // Reached when moving failed with an error, or when the store changed again after the single
    // retry.
    detached_ = true;
    lastError_ = "store " + file() + " could not be moved aside; changes are kept for this run only";
    Log::error("Prefs store " + file() + " cannot be read (" + why + ") nor moved aside (" +
               (error.empty() ? std::string("it keeps changing") : error) +
               "); left in place, and changes this run are not saved");
}

void Prefs::save() {
    if (!storage_) return;
    if (detached_) return;  // lastError_ already says why
    // Built from scratch each time, since replace() swaps the entire store and a key left out
    // would be lost.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int32_t>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<std::string>(v);
    }
    std::string error;
    if (!storage_->replace(doc.dump(1), error)) {
        // The values stay in memory, so the next successful save writes them too and clears this
        // message.
        lastError_ = "cannot write " + file() + ": " + error;
        Log::error("Prefs store " + lastError_);
        return;
    }
    lastError_.clear();
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A key holding text gives the fallback, with no conversion: after setString("n", "5"),
    // getInt("n", 1) returns 1.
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
    // Set before saving, so reads see the new value even if the write fails. A text under the same
    // key is replaced.
    values_[key] = value;
    save();
}

void Prefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void Prefs::deleteKey(const std::string& key) {
    // Deleting an absent key causes no write.
    if (values_.erase(key)) save();
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

// Returns copies in key order with integers printed as decimal text, so the number 5 and the text
// "5" look the same.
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
