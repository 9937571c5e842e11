// Engine::buildDrawList: the visible components of the loaded scenes, in
// draw order (world before overlay, masks first in their layer, then sorting
// order, then tree order). Each kind adds its own items through its draw hook.

#include <algorithm>

#include "core/Camera.h"
#include "core/Engine.h"

namespace soothe {

namespace {
void drawTree(const SceneNode* n, DrawList& out) {
    if (n->destroyed() || !n->activeSelf()) return;
    const Mat4 world = n->worldMatrix();
    for (auto& comp : n->components()) {
        const Component* c = comp.get();
        if (!c->enabled() || !c->type()) continue;
        if (auto draw = c->type()->hooks.draw) draw(c, world, out);
    }
    for (auto& ch : n->children()) drawTree(ch.get(), out);
}
}  // namespace

void Engine::buildDrawList(DrawList& out) const {
    if (Camera* cam = mainCamera()) {
        out.camera.position = cam->node()->worldPosition();
        out.camera.rotationZ = cam->node()->worldRotationZ();
        out.camera.orthographicSize = cam->orthographicSize;
        out.camera.background = cam->background;
    }
    out.added_ = 0;
    for (auto& r : roots_) drawTree(r.get(), out);
    out.keys_.clear();
    for (size_t i = 0; i < out.added_; ++i) {
        const DrawItem& item = out.slots_[i];
        out.keys_.push_back({item.ui, item.kind == DrawKind::Mask, item.sortingOrder, uint32_t(i)});
    }
    // The slot breaks ties, so an unstable sort (which needs no buffer) keeps tree order.
    std::sort(out.keys_.begin(), out.keys_.end(), [](const DrawList::Key& a, const DrawList::Key& b) {
        if (a.ui != b.ui) return !a.ui;
        if (a.mask != b.mask) return a.mask;
        if (a.order != b.order) return a.order < b.order;
        return a.slot < b.slot;
    });
    // Copy-assigned into kept items: text buffers are reused, not reallocated.
    out.items.resize(out.added_);
    for (size_t i = 0; i < out.added_; ++i) out.items[i] = out.slots_[out.keys_[i].slot];
}

}  // namespace soothe
