/*
 * Records each host call with its argument, then gives a fixed answer with no engine, screen or
 * settings behind it.
 */
#include "app/hosts/TestHost.h"

namespace soothe {

void TestHost::callVoid(const std::string& method) { record(method); }
void TestHost::callVoid(const std::string& method, int32_t arg) { record(method + " " + std::to_string(arg)); }
void TestHost::callVoid(const std::string& method, const std::string& arg) { record(method + " " + arg); }

// Names other than getAge get 0, and unlike in DesktopHost an unknown one logs no error.
int32_t TestHost::callInt(const std::string& method) {
    record(method);
    return method == "getAge" ? 18 : 0;
}

bool TestHost::callBool(const std::string& method) {
    record(method);
    return false;
}

std::string TestHost::callText(const std::string& method) {
    record(method);
    return "none";
}

}  // namespace soothe
