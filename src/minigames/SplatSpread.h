#pragma once
// Where a punch leaves its mark on the slime: under the finger while that spot
// is free, else on the free spot nearest to it, and once the slime is covered
// on the spot farthest from every mark. So marks spread over the whole slime
// instead of piling up where the player keeps tapping.

#include <vector>

#include "core/Math.h"

namespace soothe {

// The part of the slime a mark's centre may take: an ellipse.
struct MarkArea {
    Vec2 centre{0, 0};
    Vec2 radii{1, 1};
    bool contains(Vec2 p) const;
    // The point itself when inside, else the nearest point of the edge towards the centre.
    Vec2 pull(Vec2 p) const;
};

// `gap`: how near another mark's centre a spot still counts as free.
Vec2 spreadMark(Vec2 touch, const std::vector<Vec2>& marks, const MarkArea& area, float gap);

}  // namespace soothe
