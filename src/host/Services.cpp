// What the host folder offers the other game folders (core/GameServices.h).

#include "core/GameServices.h"
#include "host/AdsHandler.h"
#include "host/Constant.h"

namespace soothe {
namespace {

struct HostServices final : services::Host {
    services::Bridge* bridge() override { return Constant::instance.get(); }
    void touchAds() override { AdsHandler::Instance(); }
};

HostServices gServices;
const bool gInstalled = (services::install(gServices), true);

}  // namespace
}  // namespace soothe
