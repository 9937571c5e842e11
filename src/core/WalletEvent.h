#pragma once
// The wallet's events: ordered lists of argument-less callbacks. A callback
// is known by its object and method, so the same subscriber may be added
// twice (and is then called twice) and removing it takes the copy added last.

#include <functional>

#include "core/CallbackList.h"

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
    bool sameAs(const WalletCallback& o) const { return id() == o.id(); }

    struct Id {
        const void* target;
        const void* method;
        bool operator==(const Id&) const = default;
    };
    Id id() const { return {target_, method_}; }
    const std::function<void()>& call() const { return call_; }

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
    void subscribe(const WalletCallback& cb) { list_.add(cb.id(), cb.call()); }
    // Takes the copy added last, if any.
    void unsubscribe(const WalletCallback& cb) { list_.removeLast(cb.id()); }
    // Each subscriber once, in order; those a subscriber adds or removes
    // meanwhile count from the next raise.
    void raise() const { list_.invoke(); }
    size_t size() const { return list_.size(); }
    void clear() { list_.clear(); }

private:
    CallbackList<void(), WalletCallback::Id> list_;
};

}  // namespace soothe
