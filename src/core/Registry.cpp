/*
 * Keeps one entry per registered name, owned by the name map and pointed to by the type map, for
 * building components and identifying existing ones.
 */
#include "core/Registry.h"

#include "core/SceneNode.h"

namespace soothe {

Registry& Registry::global() {
    // Built on the first call, so static registrations in different source files can run in any
    // order.
    static Registry r;
    return r;
}

TypeInfo& Registry::add(const std::string& name, std::type_index type) {
    auto& slot = byName_[name];
    // A repeated name reuses its entry, so pointers already handed out stay valid.
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    byType_[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

const TypeInfo* typeOf(const Component& c) {
    // Without attached info, the object's dynamic type decides; null if that type is unregistered.
    return c.type() ? c.type() : Registry::global().find(std::type_index(typeid(c)));
}

Component* componentNamed(const SceneNode& n, const std::string& typeName) {
    for (auto& c : n.components())
        if (const TypeInfo* t = typeOf(*c); t && t->name == typeName) return c.get();
    return nullptr;
}

std::unique_ptr<Component> Registry::create(const TypeInfo& type) const {
    auto c = type.create();
    // Stores the address, so `type` must outlive the component.
    c->type_ = &type;
    return c;
}

}  // namespace soothe
