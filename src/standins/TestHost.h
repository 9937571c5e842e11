#pragma once
// The stand-in for the store SDK's test mode: a host object with nothing
// attached behind it. The bridge sees it and runs in test mode, so it makes
// no calls; should one come anyway, it is recorded and answered with the
// test-mode values.

#include "standins/RecordingHost.h"

namespace soothe {

class TestHost : public RecordingHost {
public:
    explicit TestHost(HostLog log) : RecordingHost(std::move(log)) {}
    bool attached() const override { return false; }

private:
    HostReply answer(const HostCall& call) override;
};

}  // namespace soothe
