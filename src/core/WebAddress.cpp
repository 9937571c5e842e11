/*
 * Judges an address by its text alone: first the scheme, then the characters of the whole address,
 * then the host. `why` is written only on refusal.
 */
#include "core/WebAddress.h"

#include <algorithm>

namespace soothe {

bool webAddress(std::string_view url, std::string& why) {
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"})
        if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
    if (rest.data() == nullptr) {
        why = "not an http(s) address";
        return false;
    }
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; })) {
        why = "blanks or control characters in the address";
        return false;
    }
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    const bool hostChars = std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c >= 0x80;
    });
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':' || !hostChars) {
        why = "no host name in the address";
        return false;
    }
    return true;
}

}  // namespace soothe
