#pragma once
// What one frame shows, in world units, sorted back to front. The core fills
// it from the scene; a renderer turns it into GPU work. Nothing here knows GL.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"

namespace soothe {

struct Sprite;

enum class DrawKind : uint8_t { Sprite, Mask, Text };

enum class MaskMode : uint8_t { None, VisibleInside, VisibleOutside };

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

enum class TextAlign : uint8_t { Left, Center, Right };

// What the renderer reads for every item comes first, and the transform is
// only its 2D part, so that a sprite takes two cache lines to draw; the text
// fields come last.
struct DrawItem {
    const Sprite* sprite = nullptr;  // Sprite and Mask kinds
    DrawKind kind = DrawKind::Sprite;
    bool ui = false;  // screen overlay layer (drawn after the world)
    bool flipX = false, flipY = false;
    // A mask item writes its shape for the items that follow, until the next
    // mask item or the end of the list; the core orders masks before their items.
    MaskMode mask = MaskMode::None;
    FillMethod fill = FillMethod::None;
    int32_t sortingOrder = 0;
    // Maps the unit quad [-0.5,0.5]^2 to world space (size and pivot included).
    Affine2 transform;
    Color color;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Text kind: the label, its height of one line in world units, alignment.
    std::string text;
    float fontSize = 0.5f;
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;  // 0: no wrapping
};

struct CameraView {
    Vec3 position{0, 0, -10};
    float rotationZ = 0;  // degrees, includes shake
    float orthographicSize = 5;
    Color background{0.56f, 0.79f, 1.0f, 1};
};

// Maps the unit quad to a rect of `size` around `pivot` (0..1) of a node's world matrix.
inline Mat4 quadTransform(const Mat4& world, Vec2 size, Vec2 pivot) {
    const Vec3 offset{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    return world * Mat4::translate(offset) * Mat4::scale({size.x, size.y, 1});
}

struct DrawList {
    CameraView camera;
    std::vector<DrawItem> items;  // in draw order
    void clear() { items.clear(); }

    // For draw hooks while the engine builds the list: a fresh item in tree
    // order. Slots are kept from frame to frame (text buffers included), so a
    // steady scene builds its list without allocating.
    DrawItem& add() {
        if (added_ == slots_.size()) slots_.emplace_back();
        DrawItem& item = slots_[added_++];
        std::string text = std::move(item.text);
        text.clear();
        item = DrawItem();
        item.text = std::move(text);
        return item;
    }

private:
    friend class Engine;
    struct Key {
        bool ui;
        bool mask;
        int32_t order;
        uint32_t slot;
    };
    std::vector<DrawItem> slots_;
    size_t added_ = 0;
    std::vector<Key> keys_;
};

}  // namespace soothe
