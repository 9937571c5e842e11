/*
 * Builds one tween from the described fields and keeps it, so the same tween can be played and
 * rewound many times. ensure() is the only place that builds it, and onCreate, play and rewind all
 * go through it. A build that fails, for want of an engine or a component to animate, stores
 * nothing, so the next call tries again. Once built, the tween no longer follows changes to the
 * fields. The static functions apply play or rewind to the prepared tweens of one node.
 */
#include "core/PreparedTween.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void PreparedTween::describe(Describer<PreparedTween>& d) {
    d.field("id", &PreparedTween::id);
    d.field("kind", &PreparedTween::kind);
    d.field("to", &PreparedTween::to);
    d.field("useFrom", &PreparedTween::useFrom);
    d.field("from", &PreparedTween::from);
    d.field("duration", &PreparedTween::duration);
    d.field("delay", &PreparedTween::delay);
    d.field("ease", &PreparedTween::ease);
    d.field("loops", &PreparedTween::loops);
    d.field("loopType", &PreparedTween::loopType);
    d.field("autoPlay", &PreparedTween::autoPlay);
    d.field("onComplete", &PreparedTween::onComplete);
    d.action("DOPlay", &PreparedTween::play);
    d.action("DORewind", &PreparedTween::rewind);
}
SOOTHE_REGISTER(PreparedTween)

void PreparedTween::onCreate() {
    // Built even when autoPlay is off, because building is what captures the start value.
    Tween* t = ensure();
    if (t && autoPlay) t->play();
}

void PreparedTween::onDestroy() {
    // The tween does not end itself, since ensure() turns auto-kill off, so it has to be ended
    // together with its component.
    if (tween_) tween_->kill();
    tween_ = nullptr;
}

Tween* PreparedTween::ensure() {
    if (tween_) return tween_;
    if (!node()->engine()) return nullptr;
    TweenManager& tm = engine().tweens();
    SceneNode* n = node();
    Tween* t = nullptr;
    switch (kind) {
        case PreparedKind::MoveLocal:
            t = &tm.moveLocal(n, to, duration);
            break;
        case PreparedKind::Move:
            t = &tm.move(n, to, duration);
            break;
        case PreparedKind::MoveLocalX:
            t = &tm.moveLocalX(n, to.x, duration);
            break;
        case PreparedKind::MoveLocalY:
            // The target height is in to.x, not to.y: with to = {40, 0, 0} the node moves to local
            // y = 40.
            t = &tm.moveLocalY(n, to.x, duration);
            break;
        case PreparedKind::Scale:
            t = &tm.scale(n, to, duration);
            break;
        case PreparedKind::Rotate:
            t = &tm.rotate(n, to, duration);
            break;
        case PreparedKind::Fade: {
            // The first component found decides, in the order sprite renderer, image, text, so a
            // node with both a sprite and a text fades only the sprite.
            Color* c = nullptr;
            if (auto* sr = n->getComponent<SpriteRenderer>())
                c = &sr->color;
            else if (auto* img = n->getComponent<UIImage>())
                c = &img->color;
            else if (auto* tx = n->getComponent<Text>())
                c = &tx->color;
            if (!c) return nullptr;
            t = &tm.fade(n, *c, to.x, duration);
            break;
        }
        case PreparedKind::Fill: {
            auto* img = n->getComponent<UIImage>();
            if (!img) return nullptr;
            t = &tm.value(n, img->fillAmount, to.x, duration);
            break;
        }
    }
    // Left paused so that nothing moves until play(), and kept after completing so that a later
    // rewind still has a tween to act on.
    t->setEase(ease).setDelay(delay).setLoops(loops, loopType).setAutoKill(false).setPaused(true);
    t->id = id;
    if (useFrom)
        t->setFrom(from);
    else {
        // The start value is fixed now, so a rewind before the first play works.
        Vec3 start = n->localPosition;
        // The start must have the same layout as the target. For a node at local (3, 7, 0),
        // MoveLocalY starts from {7, 0, 0}, with the height in x. MoveLocal keeps the local
        // position set above.
        switch (kind) {
            case PreparedKind::Move:
                start = n->worldPosition();
                break;
            case PreparedKind::MoveLocalX:
                start = {n->localPosition.x, 0, 0};
                break;
            case PreparedKind::MoveLocalY:
                start = {n->localPosition.y, 0, 0};
                break;
            case PreparedKind::Scale:
                start = n->localScale;
                break;
            case PreparedKind::Rotate:
                start = n->localEuler;
                break;
            default:
                break;
        }
        // For Fade and Fill, start still holds the node's position, which means nothing for an
        // alpha or a fill amount, so it is not applied.
        if (kind != PreparedKind::Fade && kind != PreparedKind::Fill) t->setFrom(start);
    }
    if (!onComplete.empty()) {
        // The callback owns a copy of the bindings and so does not depend on this component's
        // vector.
        auto calls = onComplete;
        t->onComplete([calls] {
            for (auto& b : calls) b.invoke();
        });
    }
    tween_ = t;
    return t;
}

void PreparedTween::play() {
    if (Tween* t = ensure()) t->play();
}

void PreparedTween::rewind() {
    if (Tween* t = ensure()) t->rewind();
}

int PreparedTween::playById(SceneNode* n, const std::string& id) {
    int count = 0;
    for (auto* p : n->getComponents<PreparedTween>())
        if (p->id == id) {
            // Counted even if the tween cannot be built: the result is the number of matching
            // components, not of running tweens.
            p->play();
            ++count;
        }
    return count;
}

int PreparedTween::rewindAll(SceneNode* n) {
    int count = 0;
    for (auto* p : n->getComponents<PreparedTween>()) {
        p->rewind();
        ++count;
    }
    return count;
}

}  // namespace soothe
