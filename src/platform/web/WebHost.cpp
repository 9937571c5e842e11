#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <cstdlib>

#include "core/Log.h"

namespace soothe::web {
namespace {

// kind: 0 void, 1 int, 2 bool, 3 text. The answer is a text (to be freed):
// the value, or "!" + why when the page has no such method.
// clang-format off
EM_JS(char*, js_host_call, (int kind, const char* method, int hasArg, int intArg, const char* textArg), {
    const host = window.SootheHost;
    let answer;
    try {
        if (!host) throw new Error('the page has no host');
        const arg = hasArg === 1 ? intArg : hasArg === 2 ? UTF8ToString(textArg) : undefined;
        answer = String(host.call(['void', 'int', 'bool', 'text'][kind], UTF8ToString(method), arg) ?? "");
    } catch (e) {
        answer = '!' + String(e && e.message || e);
    }
    return allocateUTF8(answer);
});

EM_JS(int, js_host_attached, (), { return window.SootheHost ? 1 : 0; });
EM_JS(void, js_app_quit, (int code), {
    if (window.SootheHost) window.SootheHost.quit(code);
});
EM_JS(void, js_app_open, (const char* url), {
    if (window.SootheHost) window.SootheHost.openUrl(UTF8ToString(url));
});
// clang-format on

const char* kSignature[] = {"void", "int", "boolean", "String"};

std::string call(int kind, const std::string& method, int hasArg = 0, int32_t i = 0, const std::string& t = {}) {
    char* p = js_host_call(kind, method.c_str(), hasArg, i, t.c_str());
    std::string answer = p ? p : "";
    std::free(p);
    if (!answer.empty() && answer[0] == '!') {
        Log::error(std::string("Host has no method ") + kSignature[kind] + "() " + method + ": " + answer.substr(1));
        return "";
    }
    return answer;
}

}  // namespace

bool WebHost::attached() const { return js_host_attached() != 0; }

void WebHost::callVoid(const std::string& method) {
    record(method);
    call(0, method);
    if (method == "exit") app_.quit(0);
}

void WebHost::callVoid(const std::string& method, int32_t arg) {
    record(method + " " + std::to_string(arg));
    call(0, method, 1, arg);
}

void WebHost::callVoid(const std::string& method, const std::string& arg) {
    record(method + " " + arg);
    call(0, method, 2, 0, arg);
}

int32_t WebHost::callInt(const std::string& method) {
    record(method);
    return int32_t(std::strtol(call(1, method).c_str(), nullptr, 10));
}

bool WebHost::callBool(const std::string& method) {
    record(method);
    return call(2, method) == "true";
}

std::string WebHost::callText(const std::string& method) {
    record(method);
    return call(3, method);
}

void WebApp::quit(int exitCode) {
    js_app_quit(exitCode);
    if (quit_) quit_(exitCode);
}

void WebApp::openUrl(const std::string& url) { js_app_open(url.c_str()); }

}  // namespace soothe::web
