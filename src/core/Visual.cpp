/*
 * Describes and registers the visual components, each with its named fields and a draw hook that
 * turns it into one draw item. A hook returns before it adds an item when there is no sprite or no
 * text to show, so the list gets no empty entries. The hooks take the component as const and write
 * to the list alone; adjusted values such as a clamped alpha exist only in the item.
 */
#include "core/Visual.h"

#include <algorithm>

#include "core/DrawList.h"

namespace soothe {

void SpriteRenderer::describe(Describer<SpriteRenderer>& d) {
    d.field("sprite", &SpriteRenderer::sprite);
    d.field("color", &SpriteRenderer::color);
    d.field("sortingOrder", &SpriteRenderer::sortingOrder);
    d.field("flipX", &SpriteRenderer::flipX);
    d.field("flipY", &SpriteRenderer::flipY);
    d.field("maskInteraction", &SpriteRenderer::maskInteraction);
    d.field("size", &SpriteRenderer::size);
    d.drawHook([](const SpriteRenderer& sr, const Mat4& world, DrawList& out) {
        if (!sr.sprite) return;
        // Width alone decides: at zero or less, both dimensions come from the sprite, so {0, 3}
        // draws at the sprite's own size.
        const Vec2 size = sr.size.x > 0 ? sr.size : sr.sprite->sizeUnits();
        DrawItem& item = out.add();
        item.sprite = sr.sprite;
        item.transform = quadTransform(world, size, sr.sprite->pivot);
        item.color = sr.color;
        item.flipX = sr.flipX;
        item.flipY = sr.flipY;
        item.mask = sr.maskInteraction;
        item.sortingOrder = sr.sortingOrder;
    });
}
SOOTHE_REGISTER(SpriteRenderer)

void SpriteMask::describe(Describer<SpriteMask>& d) {
    d.field("sprite", &SpriteMask::sprite);
    d.field("sortingOrder", &SpriteMask::sortingOrder);
    d.drawHook([](const SpriteMask& m, const Mat4& world, DrawList& out) {
        if (!m.sprite) return;
        DrawItem& item = out.add();
        // Set so that the item counts as a mask and not as a picture; how a sprite responds to
        // masks is carried by its own item.mask.
        item.kind = DrawKind::Mask;
        item.sprite = m.sprite;
        item.transform = quadTransform(world, m.sprite->sizeUnits(), m.sprite->pivot);
        item.sortingOrder = m.sortingOrder;
    });
}
SOOTHE_REGISTER(SpriteMask)

Vec2 UIImage::drawSize() const {
    // Both dimensions must be positive, so {2, 0} falls back to the sprite's full size. With no
    // sprite either, the result is 1 by 1 rather than an empty area.
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* s = shown();
    return s ? s->sizeUnits() : Vec2{1, 1};
}

void UIImage::describe(Describer<UIImage>& d) {
    d.field("sprite", &UIImage::sprite);
    d.field("overrideSprite", &UIImage::overrideSprite);
    d.field("color", &UIImage::color);
    d.field("fillAmount", &UIImage::fillAmount);
    d.field("fillMethod", &UIImage::fillMethod);
    d.field("fillOrigin", &UIImage::fillOrigin);
    d.field("fillClockwise", &UIImage::fillClockwise);
    d.field("size", &UIImage::size);
    d.field("sortingOrder", &UIImage::sortingOrder);
    d.field("raycastTarget", &UIImage::raycastTarget);
    d.drawHook([](const UIImage& img, const Mat4& world, DrawList& out) {
        const Sprite* s = img.shown();
        if (!s) return;
        DrawItem& item = out.add();
        item.sprite = s;
        // The pivot comes from the shown sprite, as does the size when none is set, so an override
        // sprite is laid out by its own measures.
        item.transform = quadTransform(world, img.drawSize(), s->pivot);
        item.color = img.color;
        item.color.a = std::clamp(item.color.a, 0.0f, 1.0f);
        item.fill = img.fillMethod;
        item.fillAmount = std::clamp(img.fillAmount, 0.0f, 1.0f);
        // Clamping comes before the narrowing cast: -1 becomes 0, where a direct cast to uint8_t
        // would give 255.
        item.fillOrigin = uint8_t(std::clamp(img.fillOrigin, 0, 3));  // what the fills tell apart
        item.fillClockwise = img.fillClockwise;
        item.ui = true;
        item.sortingOrder = img.sortingOrder;
    });
}
SOOTHE_REGISTER(UIImage)

void Text::describe(Describer<Text>& d) {
    d.field("text", &Text::text);
    d.field("fontSize", &Text::fontSize);
    d.field("color", &Text::color);
    d.field("align", &Text::align);
    d.field("wrapWidth", &Text::wrapWidth);
    d.field("ui", &Text::ui);
    d.field("sortingOrder", &Text::sortingOrder);
    d.drawHook([](const Text& t, const Mat4& world, DrawList& out) {
        if (t.text.empty()) return;
        DrawItem& item = out.addText(t.text, t.fontSize, t.align, t.wrapWidth);
        item.color = t.color;
        // Text has no sprite size or pivot to work in, so the world matrix goes in unchanged; font
        // size, alignment and wrapping were passed to addText.
        item.transform = world;
        item.ui = t.ui;
        item.sortingOrder = t.sortingOrder;
    });
}
SOOTHE_REGISTER(Text)

}  // namespace soothe
