#pragma once
// Prefs in the browser's local storage: the whole store is one key, and a
// write replaces the key in one call, so a closed tab never leaves half a store.

#include <string>

#include "core/Platform.h"

namespace soothe::web {

class WebPrefsStorage : public PrefsStorage {
public:
    explicit WebPrefsStorage(std::string key = "soothe.prefs") : key_(std::move(key)) {}
    std::string name() const override { return "localStorage[" + key_ + "]"; }
    Read read() override;
    bool replace(const std::string& body, std::string& error) override;
    bool moveAside(const std::string& seen, std::string& aside, std::string& error) override;

private:
    std::string key_;
};

}  // namespace soothe::web
