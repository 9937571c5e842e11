#pragma once
// What every host application shares: each bridge call is recorded as a
// line ("host pay 3") and handed on as one HostCall, so a host only says how
// it answers. A method the host lacks is an error line naming its signature.

#include <cstdint>
#include <string>
#include <variant>

#include "core/Platform.h"
#include "standins/HostLog.h"

namespace soothe {

struct HostCall {
    enum class Returns { Nothing, Int, Bool, Text };  // in the page host's order
    Returns returns = Returns::Nothing;
    std::string method;
    std::variant<std::monostate, int32_t, std::string> arg;

    const int32_t* intArg() const { return std::get_if<int32_t>(&arg); }
    const std::string* textArg() const { return std::get_if<std::string>(&arg); }
    // As the log records it: "pay 3".
    std::string line() const;
    // As the host declares the method: "void(int)", "boolean()".
    std::string signature() const;
};

// A host's answer. One of another type than the call returns reads as 0,
// false or "" (as does none at all).
using HostReply = std::variant<std::monostate, int32_t, bool, std::string>;

class RecordingHost : public HostBridge {
public:
    explicit RecordingHost(HostLog log) : log_(std::move(log)) {}

    void callVoid(const std::string& method) final { ask({HostCall::Returns::Nothing, method, {}}); }
    void callVoid(const std::string& method, int32_t arg) final { ask({HostCall::Returns::Nothing, method, arg}); }
    void callVoid(const std::string& method, const std::string& arg) final {
        ask({HostCall::Returns::Nothing, method, arg});
    }
    int32_t callInt(const std::string& method) final;
    bool callBool(const std::string& method) final;
    std::string callText(const std::string& method) final;

protected:
    // After the call's line is recorded.
    virtual HostReply answer(const HostCall& call) = 0;
    void record(const std::string& line) const {
        if (log_) log_("host " + line);
    }
    // `why`: what the host said, when it said anything.
    static void noSuchMethod(const HostCall& call, const std::string& why = {});

private:
    HostReply ask(const HostCall& call);
    HostLog log_;
};

}  // namespace soothe
