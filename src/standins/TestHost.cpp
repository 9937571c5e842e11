/*
 * Answers by return type alone, except that getAge gives 18: other ints are 0, booleans false,
 * texts "none" and void calls empty.
 */
#include "standins/TestHost.h"

namespace soothe {

HostReply TestHost::answer(const HostCall& call) {
    switch (call.returns) {
        case HostCall::Returns::Int:
            return int32_t(call.method == "getAge" ? 18 : 0);
        case HostCall::Returns::Bool:
            return false;
        case HostCall::Returns::Text:
            return std::string("none");
        case HostCall::Returns::Nothing:
            break;
    }
    return {};
}

}  // namespace soothe
