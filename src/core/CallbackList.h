#pragma once
// An ordered list of callbacks, each filed under a key that says how it can
// be removed (an id, the subscriber's identity, where it came from). Raising
// calls the callbacks present when the raise began, each once, in order of
// addition; callbacks added or removed meanwhile count from the next raise.
// The wallet's events, the press button's events and the bridge's listener
// lists are thin wrappers that keep their own removal rules.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace soothe {

template <class Signature, class Key>
class CallbackList;

template <class Key, class... Args>
class CallbackList<void(Args...), Key> {
public:
    using Callback = std::function<void(Args...)>;

    void add(Key key, Callback fn) { list_.push_back({std::move(key), std::move(fn)}); }
    // Removes the callback under `key` that was added last; false when there is none.
    bool removeLast(const Key& key) {
        auto it = std::find_if(list_.rbegin(), list_.rend(), [&](const Entry& e) { return e.key == key; });
        if (it == list_.rend()) return false;
        list_.erase(std::next(it).base());
        return true;
    }
    // Removes every callback whose key passes `pred`; returns how many went.
    template <class Pred>
    size_t removeIf(Pred pred) {
        const size_t before = list_.size();
        list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const Entry& e) { return pred(e.key); }),
                    list_.end());
        return before - list_.size();
    }
    template <class Pred>
    size_t countIf(Pred pred) const {
        return size_t(std::count_if(list_.begin(), list_.end(), [&](const Entry& e) { return pred(e.key); }));
    }
    void invoke(Args... args) const {
        if (list_.empty()) return;
        // A snapshot: a callback may add or remove callbacks of this list.
        const auto snapshot = list_;
        for (auto& e : snapshot) e.fn(args...);
    }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    void clear() { list_.clear(); }

private:
    struct Entry {
        Key key;
        Callback fn;
    };
    std::vector<Entry> list_;
};

}  // namespace soothe
