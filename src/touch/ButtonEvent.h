#pragma once
// An event of a press button: ordered callbacks that receive the button
// which raised it. Subscribing returns the id that unsubscribes.

#include <functional>

#include "core/CallbackList.h"

namespace soothe {

class PressButton;

using ButtonHandlerDelegate = std::function<void(PressButton& source)>;

class ButtonEvent {
public:
    int subscribe(ButtonHandlerDelegate fn) {
        list_.add(++lastId_, std::move(fn));
        return lastId_;
    }
    void unsubscribe(int id) {
        list_.removeIf([id](int k) { return k == id; });
    }
    void raise(PressButton& source) const { list_.invoke(source); }
    size_t size() const { return list_.size(); }

private:
    CallbackList<void(PressButton&), int> list_;
    int lastId_ = 0;
};

}  // namespace soothe
