/*
 * Reads, replaces and sets aside the prefs text through small JavaScript wrappers around
 * localStorage. Each wrapper catches the browser's exceptions and returns the message as an
 * allocated C string, which take() copies and frees. The methods turn that into a result and an
 * error text.
 */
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

EM_JS(char*, js_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message || e));
    }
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

bool WebPrefsStorage::moveAside(const std::string& seen, std::string& aside, std::string& error) {
    // Reads again so that a store saved since `seen` was read is left alone; `error` stays
    // untouched in that case.
    Read now = read();
    if (now.found != Found::Ok || now.body != seen) return false;  // replaced meanwhile
    aside = key_ + ".bad";
    // Copy first, remove second: if either step fails, the original is still under its key.
    // "soothe.prefs" goes to "soothe.prefs.bad", overwriting an earlier copy there.
    if (char* why = js_storage_set(aside.c_str(), seen.c_str())) {
        error = "local storage refused to keep the bad store: " + take(why);
        return false;
    }
    if (char* why = js_storage_remove(key_.c_str())) {
        error = "local storage refused to remove the bad store: " + take(why);
        return false;
    }
    return true;
}

}  // namespace soothe::web
