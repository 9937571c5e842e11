#pragma once
// The one rule for an address the game hands to a browser or an opener,
// wherever it came from (the links table, a scene field, a flag, the
// environment): http or https, a host, and no blanks or control characters.
// So no "file:" or "javascript:" page, and nothing an opener program could
// take for an option (a leading '-').

#include <string>
#include <string_view>

namespace soothe {

// True when `url` may be opened; otherwise false with `why` saying what is wrong.
bool webAddress(std::string_view url, std::string& why);

}  // namespace soothe
