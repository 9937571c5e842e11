#include "platform/web/WebPrefsStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace soothe::web {
namespace {

// 0: missing, 1: found (the body in *out, to be freed), -1: storage refused (the reason in *out).
// clang-format off
EM_JS(int, js_storage_get, (const char* key, char** out), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        // Null means no such key; a stored empty string is still found, with an empty body.
        if (v === null) return 0;
        HEAP32[out >> 2] = allocateUTF8(v);
        return 1;
    } catch (e) {
        HEAP32[out >> 2] = allocateUTF8(String(e && e.message || e));
        return -1;
    }
});

// Null on success, else the reason (to be freed).
EM_JS(char*, js_storage_set, (const char* key, const char* body), {
    try {
        // setItem throws when the quota is exceeded or storage is blocked.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(body));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message || e));
    }
});

// Keeps the store (still `seen`) under a name of its own beside the older
// copies, then removes it; the copies past `keep` go, oldest first, and a full
// storage gives up the oldest copy for the newest, never the only one.
// Null when the store was replaced meanwhile; else the copy's name in *out
// on success (1) or the reason (0).
EM_JS(int, js_storage_keep_aside, (const char* key, const char* seen, int keep, char** out), {
    const k = UTF8ToString(key);
    const body = UTF8ToString(seen);
    HEAP32[out >> 2] = 0;
    try {
        const s = window.localStorage;
        if (s.getItem(k) !== body) return 0;
        const prefix = k + '.bad-';
        const older = [];
        for (let i = 0; i < s.length; ++i) {
            const name = s.key(i);
            if (name && name.startsWith(prefix)) older.push(name);
        }
        older.sort();  // the names carry the time
        const stamp = prefix + new Date().toISOString();
        let name = stamp;
        for (let n = 2; s.getItem(name) !== null || older.includes(name); ++n) name = stamp + '-' + n;
        for (;;) {
            try {
                s.setItem(name, body);
                break;
            } catch (e) {
                if (!older.length) throw e;
                s.removeItem(older.shift());
            }
        }
        s.removeItem(k);
        while (older.length >= keep) s.removeItem(older.shift());
        HEAP32[out >> 2] = allocateUTF8(name);
        return 1;
    } catch (e) {
        HEAP32[out >> 2] = allocateUTF8(String(e && e.message || e));
        return 0;
    }
});

// Another tab of the game saving on this store raises a flag here.
EM_JS(void, js_storage_watch, (const char* key), {
    const k = UTF8ToString(key);
    const flags = Module.sootheStoreChanged || (Module.sootheStoreChanged = {});
    flags[k] = false;
    window.addEventListener('storage', (e) => {
        if (e.key === null || e.key === k) flags[k] = true;
    });
});

EM_JS(int, js_storage_changed, (const char* key), {
    const flags = Module.sootheStoreChanged || {};
    const k = UTF8ToString(key);
    const was = flags[k];
    flags[k] = false;
    return was ? 1 : 0;
});
// clang-format on

std::string take(char* p) {
    // Takes ownership of `p`, so call it once per pointer; null gives an empty string.
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

PrefsStorage::Read WebPrefsStorage::read() {
    Read r;
    char* out = nullptr;
    const int got = js_storage_get(key_.c_str(), &out);
    // Nothing was allocated for a missing key, so `out` is still null.
    if (got == 0) return r;
    if (got < 0) {
        r.found = Found::Unreadable;
        r.error = "local storage refused: " + take(out);
        return r;
    }
    r.found = Found::Ok;
    r.body = take(out);
    return r;
}

bool WebPrefsStorage::replace(const std::string& body, std::string& error) {
    // The pointer decides, not the text: an empty reason is still a failure.
    if (char* why = js_storage_set(key_.c_str(), body.c_str())) {
        error = "local storage refused the save: " + take(why);
        return false;
    }
    return true;
}

WebPrefsStorage::WebPrefsStorage(std::string key) : key_(std::move(key)) { js_storage_watch(key_.c_str()); }

bool WebPrefsStorage::changedElsewhere() { return js_storage_changed(key_.c_str()) != 0; }

bool WebPrefsStorage::moveAside(const std::string& seen, std::string& aside, std::string& error) {
    char* out = nullptr;
    const bool kept = js_storage_keep_aside(key_.c_str(), seen.c_str(), kKeptCopies, &out) != 0;
    if (!out) {  // replaced meanwhile
        error.clear();
        return false;
    }
    if (kept) {
        aside = "localStorage[" + take(out) + "]";
        return true;
    }
    error = "local storage refused to keep the bad store: " + take(out);
    return false;
}

}  // namespace soothe::web
