#pragma once
// The stand-in for the store SDK's test mode: a host object with nothing
// attached behind it. The bridge sees it and runs in test mode, so it makes
// no calls; should one come anyway, it is recorded and answered with the
// test-mode values.

#include "app/hosts/HostLog.h"
#include "core/Platform.h"

namespace soothe {

class TestHost : public HostBridge {
public:
    explicit TestHost(HostLog log) : log_(std::move(log)) {}
    bool attached() const override { return false; }
    void callVoid(const std::string& method) override;
    void callVoid(const std::string& method, int32_t arg) override;
    void callVoid(const std::string& method, const std::string& arg) override;
    int32_t callInt(const std::string& method) override;
    bool callBool(const std::string& method) override;
    std::string callText(const std::string& method) override;

private:
    void record(const std::string& line) const {
        if (log_) log_("host " + line);
    }
    HostLog log_;
};

}  // namespace soothe
