#pragma once
// The dessert studio's card on the level selection: it is no numbered toy,
// so it opens its scene itself, with the selection's sound and pause.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class DessertEntry : public Behaviour {
public:
    void OpenStudio();
    void LoadStudio();
    static void describe(Describer<DessertEntry>& d);
};

}  // namespace soothe
