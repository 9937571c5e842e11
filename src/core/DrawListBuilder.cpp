// Engine::buildDrawList: the visible components of the loaded scenes, in
// draw order (world before overlay, then sorting order, then tree order).

#include <algorithm>
#include <functional>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"

namespace soothe {

namespace {
Mat4 quadFor(const Mat4& world, Vec2 size, Vec2 pivot) {
    // Unit quad centred on the origin -> a rect of `size` around the pivot.
    const Vec3 offset{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    return world * Mat4::translate(offset) * Mat4::scale({size.x, size.y, 1});
}
}  // namespace

void Engine::buildDrawList(DrawList& out) const {
    out.clear();
    if (Camera* cam = mainCamera()) {
        out.camera.position = cam->node()->worldPosition();
        out.camera.rotationZ = cam->node()->worldRotationZ();
        out.camera.orthographicSize = cam->orthographicSize;
        out.camera.background = cam->background;
    }
    struct Keyed {
        bool ui;
        bool mask;
        int32_t order;
        size_t seq;
    };
    std::vector<Keyed> keys;
    std::function<void(SceneNode*)> visit = [&](SceneNode* n) {
        if (n->destroyed() || !n->activeSelf()) return;
        const Mat4 world = n->worldMatrix();
        for (auto& comp : n->components()) {
            if (!comp->enabled()) continue;
            Component* c = comp.get();
            DrawItem item;
            bool add = false;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c); sr && sr->sprite) {
                const Vec2 size = sr->size.x > 0 ? sr->size : sr->sprite->sizeUnits();
                item.sprite = sr->sprite;
                item.transform = quadFor(world, size, sr->sprite->pivot);
                item.color = sr->color;
                item.flipX = sr->flipX;
                item.flipY = sr->flipY;
                item.mask = sr->maskInteraction;
                item.sortingOrder = sr->sortingOrder;
                add = true;
            } else if (auto* m = dynamic_cast<SpriteMask*>(c); m && m->sprite) {
                item.kind = DrawKind::Mask;
                item.sprite = m->sprite;
                item.transform = quadFor(world, m->sprite->sizeUnits(), m->sprite->pivot);
                item.sortingOrder = m->sortingOrder;
                add = true;
            } else if (auto* img = dynamic_cast<UIImage*>(c); img && img->shown()) {
                const Sprite* s = img->shown();
                item.sprite = s;
                item.transform = quadFor(world, img->drawSize(), s->pivot);
                item.color = img->color;
                item.color.a = std::clamp(item.color.a, 0.0f, 1.0f);
                item.fill = img->fillMethod;
                item.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
                item.fillOrigin = img->fillOrigin;
                item.fillClockwise = img->fillClockwise;
                item.ui = true;
                item.sortingOrder = img->sortingOrder;
                add = true;
            } else if (auto* t = dynamic_cast<Text*>(c); t && !t->text.empty()) {
                item.kind = DrawKind::Text;
                item.text = t->text;
                item.fontSize = t->fontSize;
                item.align = t->align;
                item.wrapWidth = t->wrapWidth;
                item.color = t->color;
                item.transform = world;
                item.ui = t->ui;
                item.sortingOrder = t->sortingOrder;
                add = true;
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c); ps && ps->sprite) {
                for (auto& p : ps->particles()) {
                    DrawItem pi;
                    pi.sprite = ps->sprite;
                    const float life = p.life > 0 ? p.age / p.life : 1;
                    const float size = p.size * lerp(1.0f, ps->endSizeFactor, life);
                    pi.transform = Mat4::translate(p.pos) * Mat4::rotate({0, 0, p.rot}) * Mat4::scale({size, size, 1});
                    pi.color = ps->startColor;
                    pi.color.a *= 1.0f - life * life;
                    pi.ui = ps->ui;
                    pi.sortingOrder = ps->sortingOrder;
                    keys.push_back({pi.ui, false, pi.sortingOrder, out.items.size()});
                    out.items.push_back(std::move(pi));
                }
            }
            if (add) {
                keys.push_back({item.ui, item.kind == DrawKind::Mask, item.sortingOrder, out.items.size()});
                out.items.push_back(std::move(item));
            }
        }
        for (auto& ch : n->children()) visit(ch.get());
    };
    for (auto& r : roots_) visit(r.get());
    // Masks lead their layer so the shapes are in place before masked sprites.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.ui != b.ui) return !a.ui;
        if (a.mask != b.mask) return a.mask;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(out.items.size());
    for (auto& k : keys) sorted.push_back(std::move(out.items[k.seq]));
    out.items = std::move(sorted);
}

}  // namespace soothe
