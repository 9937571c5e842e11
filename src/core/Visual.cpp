#include "core/Visual.h"

namespace soothe {

void SpriteRenderer::describe(Describer<SpriteRenderer>& d) {
    d.field("sprite", &SpriteRenderer::sprite);
    d.field("color", &SpriteRenderer::color);
    d.field("sortingOrder", &SpriteRenderer::sortingOrder);
    d.field("flipX", &SpriteRenderer::flipX);
    d.field("flipY", &SpriteRenderer::flipY);
    d.field("maskInteraction", &SpriteRenderer::maskInteraction);
    d.field("size", &SpriteRenderer::size);
}
SOOTHE_REGISTER(SpriteRenderer)

void SpriteMask::describe(Describer<SpriteMask>& d) {
    d.field("sprite", &SpriteMask::sprite);
    d.field("sortingOrder", &SpriteMask::sortingOrder);
}
SOOTHE_REGISTER(SpriteMask)

Vec2 UIImage::drawSize() const {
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
}
SOOTHE_REGISTER(Text)

}  // namespace soothe
