#pragma once
// Optional hint nodes of a toy scene (a bobbing hand at the next thing to
// touch): shown and hidden by name; a scene without the hint is fine.

namespace soothe {

class Engine;

void showHint(Engine& engine, const char* name, bool shown);

}  // namespace soothe
