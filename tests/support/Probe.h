#pragma once
// A behaviour for engine tests: records its hooks and exposes a field of
// each kind, actions with and without an argument, and a sequence.

#include <functional>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Engine.h"

namespace soothe::test {

class Probe : public Behaviour {
public:
    // Shared record of "name:hook" entries, in call order.
    static std::vector<std::string>& calls();
    std::string label = "probe";
    int32_t count = 0;
    float speed = 1;
    bool flag = false;
    SceneNode* other = nullptr;
    const Sprite* look = nullptr;
    std::vector<Vec3> points;
    TemplateRef prefab;
    AudioSource* voice = nullptr;
    LoopType loop = LoopType::Restart;
    int32_t lastArg = -1;
    std::function<void(Probe&)> onFrameFn;

    void onCreate() override { record("create"); }
    void onEnable() override { record("enable"); }
    void onStart() override { record("start"); }
    void onFrame() override {
        record("frame");
        if (onFrameFn) onFrameFn(*this);
    }
    void onDisable() override { record("disable"); }
    void onDestroy() override { record("destroy"); }
    void onPointerDown() override { record("pointerDown"); }
    void onPointerUp() override { record("pointerUp"); }
    void Bump() { ++count; }
    void Set(int32_t v) { lastArg = v; }

    static void describe(Describer<Probe>& d);

private:
    void record(const char* hook) { calls().push_back(label + ":" + hook); }
};

}  // namespace soothe::test
