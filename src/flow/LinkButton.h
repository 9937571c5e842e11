#pragma once
// A button that opens one of the game's outside addresses (customer service).

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class LinkButton : public Behaviour {
public:
    std::string link = "service";  // key in the "links" resource

    void open();
    static void describe(Describer<LinkButton>& d);
};

}  // namespace soothe
