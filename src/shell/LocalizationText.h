#pragma once
// Shows the current language's text for its key on the node's label, and
// keeps it so: a language change shows in the next frame.

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class LocalizationText : public Behaviour {
public:
    std::string key = " ";

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<LocalizationText>& d);
};

}  // namespace soothe
