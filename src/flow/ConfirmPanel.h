#pragma once
// A question asked before a step that cannot be undone (leaving the game):
// Ask shows the panel with a small pop, Cancel puts it away again. The
// panel's own buttons carry what "yes" does.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;

class ConfirmPanel : public Behaviour {
public:
    SceneNode* panel = nullptr;  // shown while the question stands
    SceneNode* card = nullptr;   // pops in; none: the panel shows at once

    void onStart() override;
    void Ask();
    void Cancel();
    bool asking() const;

    static void describe(Describer<ConfirmPanel>& d);
};

}  // namespace soothe
