#pragma once
// Prefs in the browser's local storage: the whole store is one key, and a
// write replaces the key in one call, so a closed tab never leaves half a store.
// A bad store is kept under a key of its own (KEY.bad-TIME) beside the older
// ones, the last kKeptCopies of them. Another tab's saves are told by the
// page's storage event.

#include <string>

#include "core/Platform.h"

namespace soothe::web {

class WebPrefsStorage : public PrefsStorage {
public:
    // Local storage holds a few MB per page: bad stores are not kept forever.
    static constexpr int kKeptCopies = 4;
    explicit WebPrefsStorage(std::string key = "soothe.prefs");
    std::string name() const override { return "localStorage[" + key_ + "]"; }
    Read read() override;
    bool replace(const std::string& body, std::string& error) override;
    bool moveAside(const std::string& seen, std::string& aside, std::string& error) override;
    bool changedElsewhere() override;

private:
    std::string key_;
};

}  // namespace soothe::web
