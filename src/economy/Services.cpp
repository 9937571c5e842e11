// What the economy folder offers the other game folders (core/GameServices.h).

#include "core/GameServices.h"
#include "economy/CoinSystem.h"

namespace soothe {
namespace {

struct EconomyServices final : services::Economy {
    void IncreaseCoin(int32_t addValue) override { CoinSystem::IncreaseCoin(addValue); }
    int32_t GetAdditionalCoin() override { return CoinSystem::GetAdditionalCoin(); }
    WalletEvent& OnIncreaseAmount() override { return CoinSystem::OnIncreaseAmount; }
};

EconomyServices gServices;
const bool gInstalled = (services::install(gServices), true);

}  // namespace
}  // namespace soothe
