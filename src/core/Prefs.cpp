#include "core/Prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Platform.h"

namespace soothe {

namespace {
// How much of a left-out value its report shows.
constexpr size_t kShownBytes = 40;
// Held in 64 bits so that wider values can be compared before narrowing.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
}  // namespace

// Null storage is allowed: values then live in memory only.
Prefs::Prefs(PrefsStorage* storage) : storage_(storage) {
    if (storage_) load(true);
}

Prefs::~Prefs() { flush(); }

std::string Prefs::file() const { return storage_ ? storage_->name() : std::string(); }

bool Prefs::parse(const std::string& body, Values& out, std::string& error, std::string& dropped) const {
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
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            inRange = u <= uint64_t(kMax);
            clamped = inRange ? int64_t(u) : kMax;
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            inRange = i >= kMin && i <= kMax;
            clamped = i < kMin ? kMin : i > kMax ? kMax : i;
        } else if (v.is_number_float() && !std::isnan(v.get<double>()) &&
                   (v.get<double>() < double(kMin) || v.get<double>() > double(kMax))) {
            inRange = false;
            clamped = v.get<double>() < 0 ? kMin : kMax;
        } else {
            // One odd value (a flag, a fraction, a nested object) costs that
            // key only: coins and consent beside it stay.
            std::string shown = v.dump();
            if (shown.size() > kShownBytes) shown = shown.substr(0, kShownBytes) + "...";
            dropped += (dropped.empty() ? "\"" : ", \"") + k + "\" holds " + shown;
            continue;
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
    if (r.found == PrefsStorage::Found::Missing) return;
    if (r.found == PrefsStorage::Found::Unreadable) {
        // Coins and consent may be in there: never replace what we could not read.
        detached_ = true;
        lastError_ = "store " + file() + " was not opened; changes are kept for this run only";
        Log::error("Prefs store " + file() + " cannot be opened (" + r.error +
                   "); left in place, and changes this run are not saved");
        return;
    }
    const bool tooLarge = r.found == PrefsStorage::Found::TooLarge || r.body.size() > PrefsStorage::kMaxBytes;
    Values read;
    std::string why = "larger than " + std::to_string(PrefsStorage::kMaxBytes) + " bytes", dropped;
    const bool parsed = !tooLarge && parse(r.body, read, why, dropped);
    if (parsed && dropped.empty()) {
        values_ = std::move(read);
        return;
    }
    std::string aside, error;
    if (storage_->moveAside(r.found == PrefsStorage::Found::TooLarge ? std::string() : r.body, aside, error)) {
        if (!parsed) {
            Log::error("Prefs store " + file() + " cannot be read (" + why + "); moved to " + aside +
                       " and starting on defaults");
            return;
        }
        // The store as it was is kept aside; the good values go back at once,
        // so the next start finds a clean store.
        Log::error("Prefs store " + file() + ": " + dropped +
                   ", neither an integer nor a text; left out, the store as it was kept in " + aside +
                   ", the other values kept");
        values_ = std::move(read);
        for (auto& [k, v] : values_) changes_[k] = v;
        if (!held_) save();
        return;
    }
    // Another run replaced it meanwhile: read that one instead.
    if (retry && error.empty()) return load(false);
    detached_ = true;
    lastError_ = "store " + file() + " could not be moved aside; changes are kept for this run only";
    if (parsed) {
        // Its good values are there to play on, but the store is the only
        // copy of the bad one: it is not written over.
        values_ = std::move(read);
        Log::error("Prefs store " + file() + ": " + dropped +
                   ", neither an integer nor a text; left out, but the store could not be kept aside (" +
                   (error.empty() ? std::string("it keeps changing") : error) +
                   "); left in place, and changes this run are not saved");
        return;
    }
    Log::error("Prefs store " + file() + " cannot be read (" + why + ") nor moved aside (" +
               (error.empty() ? std::string("it keeps changing") : error) +
               "); left in place, and changes this run are not saved");
}

// This run's unsaved changes (a clear among them) over `base`.
void Prefs::onTop(Values& base) const {
    if (clearedAll_) base.clear();
    for (const auto& [k, v] : changes_) {
        if (v)
            base[k] = *v;
        else
            base.erase(k);
    }
}

void Prefs::refresh() {
    if (!storage_ || detached_ || !storage_->changedElsewhere()) return;
    const PrefsStorage::Read r = storage_->read();
    Values now;
    std::string why, dropped;
    if (r.found == PrefsStorage::Found::Unreadable || r.found == PrefsStorage::Found::TooLarge) return;
    // A store gone bad is dealt with by the next write; until then, ours stands.
    if (r.found == PrefsStorage::Found::Ok && !parse(r.body, now, why, dropped)) return;
    onTop(now);
    values_ = std::move(now);
}

// The store as another run may have left it, with this run's changes on top.
bool Prefs::merge(const PrefsStorage::Read& now, std::string& body) {
    Values base;
    std::string why, dropped;
    if (now.found == PrefsStorage::Found::Ok && !parse(now.body, base, why, dropped)) {
        // Broken since we loaded it: our own copy is the best there is.
        Log::error("Prefs store " + file() + " went bad (" + why + "); writing this run's copy over it");
        base = values_;
    } else if (!dropped.empty()) {
        Log::error("Prefs store " + file() + ": " + dropped + ", neither an integer nor a text; written over");
    } else if (now.found != PrefsStorage::Found::Ok) {
        // Gone or unreadable since: write this run's copy back whole.
        base = values_;
    }
    onTop(base);
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : base) {
        if (auto* i = std::get_if<int32_t>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<std::string>(v);
    }
    body = doc.dump(1);
    if (body.size() > PrefsStorage::kMaxBytes) {
        // Written, it would be moved aside at the next start: keep the old one.
        body.clear();
        return false;
    }
    values_ = std::move(base);
    return true;
}

void Prefs::changed() {
    if (held_) return;
    save();
}

void Prefs::flush() {
    held_ = false;
    if (!changes_.empty() || clearedAll_) save();
}

void Prefs::save() {
    if (!storage_) {
        changes_.clear();
        clearedAll_ = false;
        return;
    }
    if (detached_) return;  // the changes stay unsaved; lastError_ says why
    std::string error;
    bool merged = false;
    const bool ok = storage_->update(
        [&](const PrefsStorage::Read& now, std::string& body) { return merged = merge(now, body); }, error);
    if (ok && !merged) error = "the store would be larger than " + std::to_string(PrefsStorage::kMaxBytes) + " bytes";
    if (!ok || !merged) {
        // The changes stay pending: the next write tries them again.
        ++writesFailed_;
        lastError_ = "cannot write " + file() + ": " + error;
        Log::error("Prefs store " + lastError_);
        return;
    }
    ++writesDone_;
    changes_.clear();
    clearedAll_ = false;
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

bool Prefs::fits(const std::string& key, size_t valueBytes) {
    if (key.size() + valueBytes <= kMaxValueBytes) return true;
    lastError_ = "\"" + key.substr(0, 64) + "\" not set: " + std::to_string(key.size() + valueBytes) +
                 " bytes, more than " + std::to_string(kMaxValueBytes);
    Log::error("Prefs store " + file() + ": " + lastError_);
    return false;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    if (!fits(key, 0)) return;
    values_[key] = value;
    changes_[key] = Value(value);
    changed();
}

void Prefs::setString(const std::string& key, const std::string& value) {
    if (!fits(key, value.size())) return;
    values_[key] = value;
    changes_[key] = Value(value);
    changed();
}

void Prefs::deleteKey(const std::string& key) {
    if (!values_.erase(key)) return;
    changes_[key] = std::nullopt;
    changed();
}

void Prefs::deleteAll() {
    values_.clear();
    changes_.clear();
    clearedAll_ = true;
    changed();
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
