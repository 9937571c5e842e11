#pragma once
// An event of a press button: ordered callbacks that receive the button
// which raised it. Subscribing returns the id that unsubscribes.

#include <algorithm>
#include <functional>
#include <vector>

namespace soothe {

class PressButton;

using ButtonHandlerDelegate = std::function<void(PressButton& source)>;

class ButtonEvent {
public:
    int subscribe(ButtonHandlerDelegate fn) {
        list_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void unsubscribe(int id) {
        list_.erase(std::remove_if(list_.begin(), list_.end(), [id](const Entry& e) { return e.id == id; }),
                    list_.end());
    }
    void raise(PressButton& source) const {
        if (list_.empty()) return;
        const auto snapshot = list_;
        for (auto& e : snapshot) e.fn(source);
    }
    size_t size() const { return list_.size(); }

private:
    struct Entry {
        int id;
        ButtonHandlerDelegate fn;
    };
    std::vector<Entry> list_;
    int lastId_ = 0;
};

}  // namespace soothe
