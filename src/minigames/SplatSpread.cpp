#include "minigames/SplatSpread.h"

#include <cmath>
#include <limits>

namespace soothe {

namespace {
constexpr int kRings = 8;    // rings of candidates around the finger, half a gap apart
constexpr int kAngles = 16;  // candidates on each ring
constexpr float kGoldenAngle = 2.3999632f;

float clearance(Vec2 p, const std::vector<Vec2>& marks) {
    float best = std::numeric_limits<float>::infinity();
    for (Vec2 m : marks) best = std::min(best, std::hypot(p.x - m.x, p.y - m.y));
    return best;
}
}  // namespace

bool MarkArea::contains(Vec2 p) const {
    const float dx = (p.x - centre.x) / radii.x;
    const float dy = (p.y - centre.y) / radii.y;
    return dx * dx + dy * dy <= 1.0001f;
}

Vec2 MarkArea::pull(Vec2 p) const {
    if (contains(p)) return p;
    const float dx = (p.x - centre.x) / radii.x;
    const float dy = (p.y - centre.y) / radii.y;
    const float k = 1 / std::sqrt(dx * dx + dy * dy);
    return {centre.x + (p.x - centre.x) * k, centre.y + (p.y - centre.y) * k};
}

Vec2 spreadMark(Vec2 touch, const std::vector<Vec2>& marks, const MarkArea& area, float gap) {
    const Vec2 start = area.pull(touch);
    const float startRoom = clearance(start, marks);
    if (startRoom >= gap) return start;
    // The nearest ring with a free spot wins, and on it the roomiest spot;
    // failing that, the roomiest spot of all.
    Vec2 roomiest = start;
    float most = startRoom;
    // The candidates turn by the golden angle with each mark, so a covered
    // slime still offers spots no mark has taken.
    const float turn = float(marks.size()) * kGoldenAngle;
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = gap * 0.5f * float(ring);
        Vec2 ringBest{};
        float ringMost = -1;
        for (int i = 0; i < kAngles; ++i) {
            // Each ring turned half a step from the last, so the rings do not line up.
            const float a = turn + (float(i) + 0.5f * float(ring % 2)) * 2 * float(M_PI) / kAngles;
            const Vec2 c{start.x + r * std::cos(a), start.y + r * std::sin(a)};
            if (!area.contains(c)) continue;
            const float room = clearance(c, marks);
            if (room > ringMost) {
                ringMost = room;
                ringBest = c;
            }
        }
        if (ringMost >= gap) return ringBest;
        if (ringMost > most) {
            most = ringMost;
            roomiest = ringBest;
        }
    }
    return roomiest;
}

}  // namespace soothe
