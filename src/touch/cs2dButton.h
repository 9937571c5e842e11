#pragma once
// The general press button: the first touch sends ActionDown to
// targetObject, a press completed over the button sends ActionUp. A completed
// press that grew the button lets it spring: the shrink back carries on past
// its size and settles on it within the wait after the press.

#include "touch/PressButton.h"

namespace soothe {

class SceneNode;

class cs2dButton : public PressButton {
public:
    SceneNode* targetObject = nullptr;  // receiver of both messages; none: no messages

    static void describe(Describer<cs2dButton>& d);

protected:
    void firstPress() override;
    void completedPress() override;

private:
    void send(const std::string& action, int32_t number);
    void spring();
    uint32_t spring_ = 0;  // the latest spring; older ones stop writing
    Vec3 springWrote_{0, 0, 0};
};

}  // namespace soothe
