#pragma once
// The lock over a locked item: its parent node (the lock overlay) shows only
// while rewarded videos are offered and the item is still locked; a completed
// press asks the host for a rewarded video, and a watched one unlocks the
// item for good ("lock" + lockNum set to 1 in Prefs).

#include <string>

#include "touch/PressButton.h"

namespace soothe {

class LockMgr : public PressButton {
public:
    int32_t lockNum = 0;

    void onEnable() override;
    static void describe(Describer<LockMgr>& d);

protected:
    void completedPress() override;

private:
    std::string lockKey() const { return "lock" + std::to_string(lockNum); }
    void showOverlay(bool on);
};

}  // namespace soothe
