/*
 * Turns each typed bridge call into a HostCall, logs it, passes it to the derived host's answer
 * and unpacks the reply into the type the caller expects.
 */
#include "standins/RecordingHost.h"

#include "core/Log.h"

namespace soothe {
namespace {

template <class T>
T take(const HostReply& reply, T otherwise) {
    // The type must match exactly: a bool reply to callInt is not converted and yields 0.
    const T* value = std::get_if<T>(&reply);
    return value ? *value : otherwise;
}

}  // namespace

std::string HostCall::line() const {
    if (const int32_t* n = intArg()) return method + " " + std::to_string(*n);
    if (const std::string* t = textArg()) return method + " " + *t;
    return method;
}

std::string HostCall::signature() const {
    // Indexed by the value of Returns, so the order must follow that enum: Bool is 2 and picks
    // "boolean".
    static const char* const kReturns[] = {"void", "int", "boolean", "String"};
    const char* args = intArg() ? "(int)" : textArg() ? "(String)" : "()";
    return std::string(kReturns[int(returns)]) + args;
}

HostReply RecordingHost::ask(const HostCall& call) {
    // Recorded first, so the call's line comes before anything answer logs.
    record(call.line());
    return answer(call);
}

int32_t RecordingHost::callInt(const std::string& method) {
    return take<int32_t>(ask({HostCall::Returns::Int, method, {}}), 0);
}

bool RecordingHost::callBool(const std::string& method) {
    return take<bool>(ask({HostCall::Returns::Bool, method, {}}), false);
}

std::string RecordingHost::callText(const std::string& method) {
    return take<std::string>(ask({HostCall::Returns::Text, method, {}}), "");
}

void RecordingHost::noSuchMethod(const HostCall& call, const std::string& why) {
    Log::error("Host has no method " + call.signature() + " " + call.method + (why.empty() ? "" : ": " + why));
}

}  // namespace soothe
