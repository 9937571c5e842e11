#pragma once
// An ordered list of callbacks without arguments. Listeners bound in scene
// data stay when the run-time ones are removed.

#include <functional>
#include <vector>

#include "core/Binding.h"

namespace soothe {

class ListenerList {
public:
    void addListener(std::function<void()> fn) { runtime_.push_back(std::move(fn)); }
    void removeAllListeners() { runtime_.clear(); }
    // Scene-bound listeners first, then run-time ones, each in order of addition.
    void invoke() const {
        auto bound = bound_;
        auto runtime = runtime_;
        for (auto& b : bound) b.invoke();
        for (auto& f : runtime) f();
    }
    size_t runtimeCount() const { return runtime_.size(); }
    std::vector<ActionBinding>& bound() { return bound_; }

private:
    std::vector<ActionBinding> bound_;
    std::vector<std::function<void()>> runtime_;
};

template <>
struct FieldCodec<ListenerList> {
    static void validate(const Json& j, LoadContext& c) { FieldCodec<std::vector<ActionBinding>>::validate(j, c); }
    static void apply(ListenerList& l, const Json& j, LoadContext& c) {
        FieldCodec<std::vector<ActionBinding>>::apply(l.bound(), j, c);
    }
    static std::string print(const ListenerList& l) {
        return std::to_string(const_cast<ListenerList&>(l).bound().size() + l.runtimeCount()) + " listeners";
    }
};

}  // namespace soothe
