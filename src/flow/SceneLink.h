#pragma once
// A button that opens another scene by name (the consent screen from the menu).

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SceneLink : public Behaviour {
public:
    std::string SceneName;

    void Open();
    static void describe(Describer<SceneLink>& d);
};

}  // namespace soothe
