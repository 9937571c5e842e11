/*
 * Loads, checks and fires actions bound in scene data. Loading runs in two stages: apply checks
 * the JSON and copies the names at once, then leaves the target path to a callback that receives
 * the node. invoke later sends the action through the engine, and does nothing while the target is
 * unset or has no engine.
 */
#include "core/Binding.h"

#include "core/Engine.h"
#include "core/Registry.h"

namespace soothe {

void ActionBinding::invoke() const {
    if (!target || !target->engine()) return;
    target->engine()->sendMessage(target, action, arg);
}

void FieldCodec<ActionBinding>::validate(const Json& j, LoadContext& c) {
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("action") ||
        !j["action"].is_string())
        throw DataError("expected {\"target\": path, \"action\": name, \"arg\": int (optional)}, got " + shortDump(j));
    if (j.contains("arg")) FieldCodec<int32_t>::validate(j["arg"], c);
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "action" && k != "arg") throw DataError("unknown binding key \"" + k + "\"");
}

void FieldCodec<ActionBinding>::apply(ActionBinding& b, const Json& j, LoadContext& c) {
    validate(j, c);
    b.action = j["action"].get<std::string>();
    if (j.contains("arg")) b.arg = j["arg"].get<int32_t>();
    const std::string path = j["target"].get<std::string>();
    const std::string action = b.action;
    // The strings are captured by value because the locals are gone when the callback runs. The
    // binding is captured by reference, so it must stay at the same address until then.
    c.resolveLater(path, [&b, path, action](SceneNode* n) {
        // One component with the action is enough to accept the node; a misspelt action fails at
        // load, not silently at the click.
        for (auto& comp : n->components())
            if (comp->type() && comp->type()->action(action)) {
                b.target = n;
                return;
            }
        throw DataError("node \"" + path + "\" has no behaviour with the action \"" + action + "\"");
    });
}

std::string FieldCodec<ActionBinding>::print(const ActionBinding& b) {
    std::string s = nodePathOf(b.target) + ":" + b.action;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
    // "(" + std::to_string(...) at -O3.
    if (b.arg) {
        s += '(';
        s += std::to_string(*b.arg);
        s += ')';
    }
    return s;
}

}  // namespace soothe
