// A text table or the links table as a translator's editor might leave it:
// parsing never fails or invents lines, what it reads writes back and reads
// again the same, and every link it would open follows the address rule.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "core/WebAddress.h"
#include "shell/LocalizationManager.h"

using namespace soothe;

namespace {
void checkAddress(const std::string& url) {
    std::string why;
    if (!webAddress(url, why)) {
        if (why.empty()) fuzz::broken("an address refused without a reason");
        return;
    }
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) fuzz::broken("opened a non-http address");
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; }))
        fuzz::broken("opened an address with blanks or control characters");
    const std::string rest = url.substr(url.find("//") + 2);
    if (rest.empty() || rest[0] == '-' || rest[0] == '/' || rest[0] == '.')
        fuzz::broken("opened an address without a host: " + url);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TextTable t = TextTable::parse("links", text);
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (t.entries.size() > lines) fuzz::broken("more entries than lines");
    for (const auto& [key, value] : t.entries) {
        if (key.find('\n') != std::string::npos || value.find('\n') != std::string::npos)
            fuzz::broken("a line feed inside an entry");
        if (key.find('=') != std::string::npos || value.find('=') != std::string::npos)
            fuzz::broken("an \"=\" inside an entry");
        checkAddress(value);
    }
    // Written back in the editor's way (a mark, CRLF lines), it reads the same.
    if (t.entries.empty()) return 0;
    // Every line ends in CRLF, the last too: a value ending in CR keeps it.
    std::string again = "\xEF\xBB\xBF";
    for (const auto& [key, value] : t.entries) again += key + "=" + value + "\r\n";
    const TextTable back = TextTable::parse("links", again);
    if (back.entries != t.entries) fuzz::broken("entries changed when written back");
    return 0;
}
