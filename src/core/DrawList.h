#pragma once
// What one frame shows, in world units, sorted back to front. The core fills
// it from the scene; a renderer turns it into GPU work. Nothing here knows GL.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Math.h"

namespace soothe {

struct Sprite;

enum class DrawKind : uint8_t { Sprite, Mask, Text };

enum class MaskMode : uint8_t { None, VisibleInside, VisibleOutside };

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

enum class TextAlign : uint8_t { Left, Center, Right };

// What a Text item shows: the label, its height of one line in world units,
// alignment and wrap.
struct DrawText {
    std::string text;
    float fontSize = 0.5f;
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;  // 0: no wrapping
};

// What the renderer reads for every item comes first, and the transform is
// only its 2D part; a text is held apart. A list of many sprites is streamed
// through the cache a frame at a time, so every byte of an item counts.
struct DrawItem {
    const Sprite* sprite = nullptr;  // Sprite and Mask kinds
    DrawKind kind = DrawKind::Sprite;
    bool ui = false;  // screen overlay layer (drawn after the world)
    bool flipX = false, flipY = false;
    // A mask item writes its shape for the items that follow, until the next
    // mask item or the end of the list; the core orders masks before their items.
    MaskMode mask = MaskMode::None;
    FillMethod fill = FillMethod::None;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left.
    uint8_t fillOrigin = 0;
    bool fillClockwise = true;
    int32_t sortingOrder = 0;
    // Maps the unit quad [-0.5,0.5]^2 to world space (size and pivot included).
    Affine2 transform;
    Color color;
    float fillAmount = 1;
    const DrawText* text = nullptr;  // Text kind; kept by whoever made the item
};
static_assert(sizeof(DrawItem) <= 72);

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
        item = DrawItem();
        return item;
    }
    // The same for a Text item, with its text; the list holds the text until
    // the next frame's items are added (a copy of the list points at this one's).
    DrawItem& addText(const std::string& text, float fontSize, TextAlign align, float wrapWidth) {
        DrawItem& item = add();
        if (texts_.size() < added_) texts_.resize(added_);  // a deque: earlier texts stay put
        DrawText& t = texts_[added_ - 1];
        t.text.assign(text);
        t.fontSize = fontSize;
        t.align = align;
        t.wrapWidth = wrapWidth;
        item.kind = DrawKind::Text;
        item.text = &t;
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
    std::deque<DrawText> texts_;  // by slot
    size_t added_ = 0;
    std::vector<Key> keys_;
};

}  // namespace soothe
