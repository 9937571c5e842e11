#pragma once
// Keeps a node at a corner, an edge or the centre of the screen's safe area,
// `offset` world units from it, on every screen shape. `axes` limits it to
// one axis, so a tween may move the node along the other (end buttons that
// slide up to a fixed local Y keep it; only their X follows the screen's
// edge). The point is taken relative to the main camera's position, without
// its rotation, as the interface is drawn. The anchor is the one place the
// node's anchored coordinates are given: it places the node when the node
// becomes active and every frame after the tweens, so an anchored axis shows
// where the screen puts it, until something else (a tween, a controller)
// moves the node along an anchored axis: from then the anchor leaves it where
// it is sent, until the node is next activated. With `follow` off the node is
// placed once, when first active (after its parent), and keeps that local
// position: the flying coins of the complete panel start by the panel and pop
// and fly inside their anchored parent's space.

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

enum class AnchorPoint : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class AnchorAxes : uint8_t { Both, X, Y };

template <>
struct EnumNames<AnchorPoint> {
    static constexpr std::pair<const char*, AnchorPoint> list[9] = {
        {"TopLeft", AnchorPoint::TopLeft},        {"Top", AnchorPoint::Top},
        {"TopRight", AnchorPoint::TopRight},      {"Left", AnchorPoint::Left},
        {"Center", AnchorPoint::Center},          {"Right", AnchorPoint::Right},
        {"BottomLeft", AnchorPoint::BottomLeft},  {"Bottom", AnchorPoint::Bottom},
        {"BottomRight", AnchorPoint::BottomRight}};
};
template <>
struct EnumNames<AnchorAxes> {
    static constexpr std::pair<const char*, AnchorAxes> list[3] = {
        {"Both", AnchorAxes::Both}, {"X", AnchorAxes::X}, {"Y", AnchorAxes::Y}};
};

class UIAnchor : public Component {
public:
    AnchorPoint anchor = AnchorPoint::Center;
    Vec2 offset{0, 0};  // world units from the anchor point, +y up
    AnchorAxes axes = AnchorAxes::Both;
    bool follow = true;  // false: placed once, when first active

    // Places the node for the current screen now; without a camera, or under
    // a parent scaled to nothing, it stays.
    void apply();
    // The node was moved along an anchored axis since the anchor placed it.
    bool yielded() const { return yielded_; }
    static void describe(Describer<UIAnchor>& d);

private:
    void activated();
    void followScreen();
    bool movedByOthers() const;
    bool placed_ = false;
    bool yielded_ = false;
    bool wrote_ = false;
    Vec3 written_{0, 0, 0};  // the local position the anchor set last
};

}  // namespace soothe
