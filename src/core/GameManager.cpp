#include "core/GameManager.h"

#include <memory>

#include "core/Engine.h"

namespace soothe {

namespace {
std::unique_ptr<GameManager> gInstance;
// A new run (a new engine) starts with a fresh instance on first use.
const RunReset reset([] { gInstance.reset(); });
}  // namespace

GameManager& GameManager::Instance() {
    if (!gInstance) gInstance = std::make_unique<GameManager>();
    return *gInstance;
}

}  // namespace soothe
