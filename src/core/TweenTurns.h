#pragma once
// Rotate-by amounts counted in whole turns, as some scene data writes them
// (360 turns = 360 full circles), over the one tween facility we have.

#include "core/Tween.h"

namespace soothe {

inline Tween& rotateByTurns(TweenManager& tweens, SceneNode* n, Vec3 turns, float duration) {
    return tweens.rotateBy(n, turns * 360.0f, duration);
}

}  // namespace soothe
