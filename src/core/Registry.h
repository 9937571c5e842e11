#pragma once
// Every component type describes its editor-set fields and public actions
// once, so scene data can set fields, buttons and tweens can call actions by
// name, messages reach behaviours, and the driver can print fields.
//
//   static void describe(Describer<ZUPScene2>& d) {
//       d.field("Scroll", &ZUPScene2::Scroll);
//       d.action("Forward", &ZUPScene2::Forward);
//   }
//   SOOTHE_REGISTER(ZUPScene2)
//
// A kind that the engine drives besides the behaviour hooks gives its hooks
// in the same place (ComponentHooks.h):
//   d.frameHook([](Animator& a, Engine& e) { a.advance(e.time().deltaTime); });

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Component.h"
#include "core/ComponentHooks.h"
#include "core/FieldCodec.h"

namespace soothe {

struct FieldInfo {
    std::string name;
    std::function<void(const Json&, LoadContext&)> validate;  // throws DataError
    std::function<void(Component*, const Json&, LoadContext&)> apply;
    std::function<std::string(const Component*)> print;
    // The member itself, for setField.
    std::type_index valueType = typeid(void);
    std::function<void*(Component*)> at;
};

struct ActionInfo {
    std::function<void(Component*)> call0;
    std::function<void(Component*, int32_t)> call1;
    // Calls the form that matches; a missing form falls back to the other
    // (no argument -> 0, an argument the action does not take is dropped).
    void invoke(Component* c, std::optional<int32_t> arg) const {
        if (arg) {
            if (call1)
                call1(c, *arg);
            else if (call0)
                call0(c);
        } else {
            if (call0)
                call0(c);
            else if (call1)
                call1(c, 0);
        }
    }
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, ActionInfo> actions;
    ComponentHooks hooks;
    const FieldInfo* field(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const ActionInfo* action(const std::string& n) const {
        auto it = actions.find(n);
        return it == actions.end() ? nullptr : &it->second;
    }
};

class Registry {
public:
    static Registry& global();
    TypeInfo& add(const std::string& name, std::type_index type);
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;
    // Creates a component of a registered type with its type info attached.
    std::unique_ptr<Component> create(const TypeInfo& type) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The first component of `n` registered as `typeName`: a kind of another
// game folder, known by name (a game folder includes core only).
Component* componentNamed(const SceneNode& n, const std::string& typeName);
const TypeInfo* typeOf(const Component& c);

// Writes a field of a kind known by name; false when it has no field `name` of type M.
template <class M>
bool setField(Component& c, const std::string& name, M value) {
    const TypeInfo* type = typeOf(c);
    const FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f || !f->at || f->valueType != std::type_index(typeid(M))) return false;
    *static_cast<M*>(f->at(&c)) = std::move(value);
    return true;
}

template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    template <class M>
    void field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.validate = [](const Json& j, LoadContext& ctx) { FieldCodec<M>::validate(j, ctx); };
        f.apply = [member](Component* c, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::apply(static_cast<T*>(c)->*member, j, ctx);
        };
        f.print = [member](const Component* c) { return FieldCodec<M>::print(static_cast<const T*>(c)->*member); };
        f.valueType = typeid(M);
        f.at = [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); };
        info_.fields.push_back(std::move(f));
    }
    // Game state shown by the driver's `get`, not settable from scene data.
    template <class M>
    void state(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.validate = [name](const Json&, LoadContext&) {
            throw DataError("\"" + name + "\" is set by the game, not by scene data");
        };
        f.apply = [name](Component*, const Json&, LoadContext&) {
            throw DataError("\"" + name + "\" is set by the game, not by scene data");
        };
        f.print = [member](const Component* c) { return FieldCodec<M>::print(static_cast<const T*>(c)->*member); };
        info_.fields.push_back(std::move(f));
    }
    void action(const std::string& name, void (T::*fn)()) {
        info_.actions[name].call0 = [fn](Component* c) { (static_cast<T*>(c)->*fn)(); };
    }
    void action(const std::string& name, void (T::*fn)(int32_t)) {
        info_.actions[name].call1 = [fn](Component* c, int32_t a) { (static_cast<T*>(c)->*fn)(a); };
    }
    // Engine hooks of this kind. Each takes a lambda without captures.
    template <class F>
    void activatedHook(F) {
        info_.hooks.activated = [](Component* c) { F{}(*static_cast<T*>(c)); };
    }
    template <class F>
    void physicsHook(F) {
        info_.hooks.physics = [](Component* c, float dt) { F{}(*static_cast<T*>(c), dt); };
    }
    template <class F>
    void frameHook(F) {
        info_.hooks.frame = [](Component* c, Engine& e) { F{}(*static_cast<T*>(c), e); };
    }
    template <class F>
    void drawHook(F) {
        info_.hooks.draw = [](const Component* c, const Mat4& world, DrawList& out) {
            F{}(*static_cast<const T*>(c), world, out);
        };
    }
    template <class F>
    void rayHitHook(F) {
        info_.hooks.rayHit = [](const Component* c, const Ray& r, float maxDistance, float& distance) {
            return F{}(*static_cast<const T*>(c), r, maxDistance, distance);
        };
    }
    template <class F>
    void pointHitHook(F) {
        info_.hooks.pointHit = [](const Component* c, Vec2 p) { return F{}(*static_cast<const T*>(c), p); };
    }
    template <class Hit, class Press, class Release>
    void pressHooks(Hit, Press, Release) {
        info_.hooks.pressHit = [](const Component* c, Vec3 p, int32_t& order) {
            return Hit{}(*static_cast<const T*>(c), p, order);
        };
        info_.hooks.press = [](Component* c) { Press{}(*static_cast<T*>(c)); };
        info_.hooks.release = [](Component* c, Vec3 p) { Release{}(*static_cast<T*>(c), p); };
    }
    ComponentHooks& hooks() { return info_.hooks; }
    // Inherit the description of a registered base type.
    template <class Base>
    void base() {
        static_assert(std::is_base_of_v<Base, T>);
        Describer<Base> d(info_);
        Base::describe(d);
    }

private:
    TypeInfo& info_;
};

template <class T>
struct Registered {
    explicit Registered(const char* name) {
        TypeInfo& info = Registry::global().add(name, typeid(T));
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        Describer<T> d(info);
        T::describe(d);
    }
};

#define SOOTHE_REGISTER(T) static const ::soothe::Registered<T> soothe_registered_##T(#T);

}  // namespace soothe
