#include "core/Input.h"

#include <algorithm>

namespace soothe {

void Input::pointerDown(Vec2 px) { queue_.push_back({Event::Down, -1, px}); }
void Input::pointerMove(Vec2 px) { queue_.push_back({Event::Move, -1, px}); }
void Input::pointerUp(Vec2 px) { queue_.push_back({Event::Up, -1, px}); }
void Input::fingerDown(int32_t id, Vec2 px) { queue_.push_back({Event::Down, id, px}); }
void Input::fingerMove(int32_t id, Vec2 px) { queue_.push_back({Event::Move, id, px}); }
void Input::fingerUp(int32_t id, Vec2 px) { queue_.push_back({Event::Up, id, px}); }
void Input::fingerCancel(int32_t id) { queue_.push_back({Event::Cancel, id, {}}); }

void Input::applyFinger(const Event& e) {
    const int32_t id = e.id < 0 ? 0 : e.id;  // the mouse is finger 0
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    switch (e.kind) {
        case Event::Down:
            // Touches are listed in the order they went down, as phones list
            // them: a finger that lifts and lands again goes to the end.
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({id, e.pos, TouchPhase::Began});
            break;
        case Event::Move:
            if (it != touches_.end()) {
                // A finger that lands and moves within one frame stays Began, so the landing isn't
                // lost.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                it->position = e.pos;
            }
            break;
        case Event::Up:
            if (it != touches_.end()) {
                // Stays listed for this frame; the next beginFrame removes it.
                it->phase = TouchPhase::Ended;
                it->position = e.pos;
            }
            break;
        case Event::Cancel:
            if (it != touches_.end()) it->phase = TouchPhase::Canceled;
            break;
    }
    if (id == 0) {
        // Finger 0 and the mouse are one pointer.
        mousePos_ = e.pos;
        if (e.kind == Event::Down) {
            mouseHeld_ = true;
            mouseDownThisFrame_ = true;
        } else if (e.kind == Event::Up || e.kind == Event::Cancel) {
            // A release without a press before it reports nothing.
            if (mouseHeld_) mouseUpThisFrame_ = true;
            mouseHeld_ = false;
        }
    }
}

void Input::beginFrame() {
    // Fingers that ended last frame leave; the others rest until moved.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    mouseDownThisFrame_ = mouseUpThisFrame_ = false;
    // One press or release per finger a frame: a second one (a quick tap
    // between two steps of a fast display) and what follows it for that
    // finger wait for the next frame, so no frame's began or ended is lost.
    pressed_.clear();
    lifted_.clear();
    waiting_.clear();
    const auto has = [](const std::vector<int32_t>& ids, int32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    size_t kept = 0;
    for (auto& e : queue_) {
        const int32_t id = e.id < 0 ? 0 : e.id;
        const bool edge = e.kind != Event::Move;
        if (has(waiting_, id) || has(lifted_, id) || (edge && has(pressed_, id))) {
            if (!has(waiting_, id)) waiting_.push_back(id);
            queue_[kept++] = e;
            continue;
        }
        if (e.kind == Event::Down) pressed_.push_back(id);
        if (e.kind == Event::Up || e.kind == Event::Cancel) lifted_.push_back(id);
        if (e.kind == Event::Move && e.id < 0 && !mouseHeld_) {
            mousePos_ = e.pos;  // hover
            continue;
        }
        applyFinger(e);
    }
    queue_.resize(kept);
    began_.clear();
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) began_.push_back(t);
}

}  // namespace soothe
