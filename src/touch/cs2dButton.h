#pragma once
// The general press button: the first touch sends ActionDown to
// targetObject, a press completed over the button sends ActionUp.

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
};

}  // namespace soothe
