#pragma once
// A soft answer to every tap anywhere in the game: a small puff where the
// finger went down and a quiet tap sound. Its node lives for the whole run;
// the start-up step creates it from the template "TapFeedback".

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ClickMove : public Behaviour {
public:
    void onStart() override;
    void onFrame() override;
    static void describe(Describer<ClickMove>& d);
};

}  // namespace soothe
