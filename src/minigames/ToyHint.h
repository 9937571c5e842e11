#pragma once
// Optional hint nodes of a toy scene (a bobbing hand at the next thing to
// touch): shown and hidden by name; a scene without the hint is fine. And the
// nudge a toy gives what the player should use instead of a touch it ignores.

namespace soothe {

class Engine;
class SceneNode;

void showHint(Engine& engine, const char* name, bool shown);

// Two quick bounces of the node's size (never a move: its place may belong to
// a slide), back to the size it had. Any other motion of its size that starts
// meanwhile wins and the bounce stops writing.
inline constexpr float kNudgeSeconds = 0.48f;
void nudge(Engine& engine, SceneNode* node, float grow = 1.06f);

}  // namespace soothe
