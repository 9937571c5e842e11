#pragma once
// An ordered list of callbacks without arguments. Listeners bound in scene
// data stay when the run-time ones are removed.

#include <functional>
#include <memory>
#include <vector>

#include "core/Binding.h"
#include "core/CallbackList.h"

namespace soothe {

class ListenerList {
public:
    enum class Origin { Scene, Runtime };

    void addListener(std::function<void()> fn) { list_.add(Origin::Runtime, std::move(fn)); }
    void removeAllListeners() {
        list_.removeIf([](Origin o) { return o == Origin::Runtime; });
    }
    // Every listener once, in order of addition (scene-bound ones come with the scene, so first).
    void invoke() const { list_.invoke(); }
    size_t runtimeCount() const {
        return list_.countIf([](Origin o) { return o == Origin::Runtime; });
    }
    size_t size() const { return list_.size(); }
    // The scene data's listeners; replaces those bound before. The loader
    // fills node references into the shared bindings after this call.
    void setBound(std::shared_ptr<const std::vector<ActionBinding>> bindings) {
        list_.removeIf([](Origin o) { return o == Origin::Scene; });
        for (size_t i = 0; i < bindings->size(); ++i)
            list_.add(Origin::Scene, [bindings, i] { (*bindings)[i].invoke(); });
    }

private:
    CallbackList<void(), Origin> list_;
};

}  // namespace soothe
