#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <cstdlib>

namespace soothe::web {
namespace {

// kind: 0 void, 1 int, 2 bool, 3 text (HostCall::Returns); hasArg: 0 none,
// 1 int, 2 text (the index in HostCall::arg). The answer is a text (to be freed):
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

}  // namespace

bool WebHost::attached() const { return js_host_attached() != 0; }

HostReply WebHost::answer(const HostCall& call) {
    const int32_t* number = call.intArg();
    const std::string* text = call.textArg();
    char* p = js_host_call(int(call.returns), call.method.c_str(), int(call.arg.index()), number ? *number : 0,
                           text ? text->c_str() : "");
    std::string answer = p ? p : "";
    std::free(p);
    if (!answer.empty() && answer[0] == '!') {
        noSuchMethod(call, answer.substr(1));
        answer.clear();
    }
    switch (call.returns) {
        case HostCall::Returns::Nothing:
            // The page hears of it first; then the run ends.
            if (call.method == "exit" && call.arg.index() == 0) app_.quit(0);
            return {};
        case HostCall::Returns::Int:
            return int32_t(std::strtol(answer.c_str(), nullptr, 10));
        case HostCall::Returns::Bool:
            return answer == "true";
        case HostCall::Returns::Text:
            return answer;
    }
    return {};
}

void WebApp::quit(int exitCode) {
    js_app_quit(exitCode);
    if (quit_) quit_(exitCode);
}

void WebApp::openUrl(const std::string& url) { js_app_open(url.c_str()); }

}  // namespace soothe::web
