#pragma once
// Visual components as data: the core turns them into a DrawList each frame.

#include <string>

#include "core/Component.h"
#include "core/DrawList.h"
#include "core/Registry.h"

namespace soothe {

template <>
struct EnumNames<MaskMode> {
    static constexpr std::pair<const char*, MaskMode> list[3] = {{"None", MaskMode::None},
                                                                 {"VisibleInsideMask", MaskMode::VisibleInside},
                                                                 {"VisibleOutsideMask", MaskMode::VisibleOutside}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> list[4] = {{"None", FillMethod::None},
                                                                   {"Horizontal", FillMethod::Horizontal},
                                                                   {"Vertical", FillMethod::Vertical},
                                                                   {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> list[3] = {
        {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
};

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color;
    int32_t sortingOrder = 0;
    bool flipX = false, flipY = false;
    MaskMode maskInteraction = MaskMode::None;
    Vec2 size{0, 0};  // world units; 0: the sprite's own size
    static void describe(Describer<SpriteRenderer>& d);
};

class SpriteMask : public Component {
public:
    const Sprite* sprite = nullptr;
    int32_t sortingOrder = 0;
    static void describe(Describer<SpriteMask>& d);
};

// A UI image; drawn on the overlay layer after the world.
class UIImage : public Component {
public:
    const Sprite* sprite = nullptr;
    const Sprite* overrideSprite = nullptr;  // shown instead of `sprite` when set
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    Vec2 size{0, 0};  // world units; 0: the sprite's own size
    int32_t sortingOrder = 0;
    bool raycastTarget = true;
    const Sprite* shown() const { return overrideSprite ? overrideSprite : sprite; }
    Vec2 drawSize() const;
    static void describe(Describer<UIImage>& d);
};

// A text label (ui) or world text mesh.
class Text : public Component {
public:
    std::string text;
    float fontSize = 0.5f;                 // line height, world units
    Color color{0.239f, 0.2f, 0.329f, 1};  // ink
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;
    bool ui = true;
    int32_t sortingOrder = 0;
    static void describe(Describer<Text>& d);
};

}  // namespace soothe
