#pragma once
// The wallet's events: ordered lists of argument-less callbacks. A callback
// is known by its object and method, so the same subscriber may be added
// twice (and is then called twice) and removing it takes the copy added last.

#include <algorithm>
#include <functional>
#include <vector>

namespace soothe {

class WalletCallback {
public:
    // obj->Method() as a callback: WalletCallback::of<&CoinDisplay::CoinSystem_OnIncreaseAmount>(this).
    template <auto Method, class T>
    static WalletCallback of(T* obj) {
        return WalletCallback(obj, tag<Method>(), [obj] { (obj->*Method)(); });
    }
    // A free function as a callback.
    template <void (*Fn)()>
    static WalletCallback of() {
        return WalletCallback(nullptr, tag<Fn>(), [] { Fn(); });
    }

    void operator()() const { call_(); }
    bool sameAs(const WalletCallback& o) const { return target_ == o.target_ && method_ == o.method_; }

private:
    WalletCallback(const void* target, const void* method, std::function<void()> call)
        : target_(target), method_(method), call_(std::move(call)) {}
    // One address per method: a stable identity without comparing member pointers of different types.
    template <auto F>
    static const void* tag() {
        static const char id = 0;
        return &id;
    }
    const void* target_;
    const void* method_;
    std::function<void()> call_;
};

class WalletEvent {
public:
    void subscribe(WalletCallback cb) { list_.push_back(std::move(cb)); }
    void unsubscribe(const WalletCallback& cb) {
        auto it = std::find_if(list_.rbegin(), list_.rend(), [&](const WalletCallback& c) { return c.sameAs(cb); });
        if (it != list_.rend()) list_.erase(std::next(it).base());
    }
    // Each subscriber once, in order; those a subscriber adds or removes
    // meanwhile count from the next raise.
    void raise() const {
        if (list_.empty()) return;
        const auto snapshot = list_;
        for (auto& cb : snapshot) cb();
    }
    size_t size() const { return list_.size(); }
    void clear() { list_.clear(); }

private:
    std::vector<WalletCallback> list_;
};

}  // namespace soothe
