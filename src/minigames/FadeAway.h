#pragma once
// Pieces a toy no longer needs leave with a short fade and a slight shrink,
// never a pop, and are removed when gone.

namespace soothe {

class Engine;
class SceneNode;

inline constexpr float kFadeAwaySeconds = 0.35f;

// Every child of `parent`; a child without a picture is removed at once.
void fadeAwayChildren(Engine& engine, SceneNode* parent, float seconds = kFadeAwaySeconds);

}  // namespace soothe
