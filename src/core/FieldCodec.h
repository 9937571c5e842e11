/*
 * Converts scene data into typed fields through one FieldCodec specialisation per field type,
 * chosen at compile time. Each offers validate, which throws DataError on bad data, apply, which
 * checks and then stores, and print, which gives text. Names of sprites, clips and templates are
 * looked up through LoadContext at once, while node and component references are handed to it to
 * be filled in later. The list codec builds on the codec of its element type.
 */
#pragma once
// How each kind of field value is read from scene data and printed.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Assets.h"
#include "core/Format.h"
#include "core/Math.h"

namespace soothe {

using Json = nlohmann::json;

// Declarations are enough for the pointers used here. SceneNode.h is included near the end, for
// the one function that needs a full class.
class SceneNode;
class Component;

// A problem in scene data; the loader adds the file and element.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a codec may ask of the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const Sprite* sprite(const std::string& name) = 0;   // nullptr when missing
    virtual const AudioClip* clip(const std::string& name) = 0;  // nullptr when missing
    virtual bool templateExists(const std::string& path) = 0;
    // Node references resolve once the whole tree is built.
    virtual void resolveLater(const std::string& path, std::function<void(SceneNode*)> set) = 0;
};

// A template path checked at load ("CompleteProj").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

// Names for enum fields: specialise EnumNames<E>::list.
template <class E>
struct EnumNames;

// The second parameter is a slot for enable_if conditions. The general template has no body, so a
// field of an unsupported type fails to compile.
template <class M, class = void>
struct FieldCodec;

// A value as messages show it: shortened, so a huge list cannot flood the log.
std::string shortDump(const Json& j);

inline const Json& expect(const Json& j, bool ok, const char* what) {
    if (!ok) throw DataError(std::string("expected ") + what + ", got " + shortDump(j));
    return j;
}

// A JSON number as a float; beyond float range is an error, not infinity.
float toFloat(const Json& j);

template <>
struct FieldCodec<bool> {
    static void validate(const Json& j, LoadContext&) { expect(j, j.is_boolean(), "true or false"); }
    static void apply(bool& v, const Json& j, LoadContext& c) {
        // Checked before the assignment, so a bad value throws and leaves the field as it was. The
        // codecs below keep the same order.
        validate(j, c);
        v = j.get<bool>();
    }
    static std::string print(bool v) { return v ? "true" : "false"; }
};

template <>
struct FieldCodec<int32_t> {
    static void validate(const Json& j, LoadContext&) {
        // 3.0 is refused because JSON stores it as a float. 2147483647 passes and 2147483648 does
        // not; 18446744073709551615 read as signed would turn into -1.
        expect(j, j.is_number_integer(), "an integer");
        // Large literals arrive unsigned; read signed they would wrap into range.
        const bool out = j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                                                : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX);
        if (out) throw DataError("integer out of 32-bit range: " + shortDump(j));
    }
    static void apply(int32_t& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = j.get<int32_t>();
    }
    static std::string print(int32_t v) { return std::to_string(v); }
};

template <>
struct FieldCodec<float> {
    // The result is dropped; the call is made for the errors it throws.
    static void validate(const Json& j, LoadContext&) { toFloat(j); }
    static void apply(float& v, const Json& j, LoadContext&) { v = toFloat(j); }
    static std::string print(float v) { return formatNumber(v); }
};

template <>
struct FieldCodec<std::string> {
    static void validate(const Json& j, LoadContext&) { expect(j, j.is_string(), "a text"); }
    static void apply(std::string& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = j.get<std::string>();
    }
    static std::string print(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec3> {
    static void validate(const Json& j, LoadContext&) {
        expect(j, j.is_array() && !j.empty() && j.size() <= 3, "[x], [x, y] or [x, y, z]");
        for (auto& e : j) toFloat(e);
    }
    static void apply(Vec3& v, const Json& j, LoadContext& c) {
        validate(j, c);
        // Missing parts become 0 instead of keeping their old value: [5] gives (5, 0, 0) and [1,
        // 2] gives (1, 2, 0).
        v = {toFloat(j[0]), j.size() > 1 ? toFloat(j[1]) : 0.0f, j.size() > 2 ? toFloat(j[2]) : 0.0f};
    }
    static std::string print(Vec3 v) { return formatVec(v); }
};

template <>
struct FieldCodec<Vec2> {
    static void validate(const Json& j, LoadContext&) {
        expect(j, j.is_array() && j.size() == 2, "[x, y]");
        toFloat(j[0]);
        toFloat(j[1]);
    }
    static void apply(Vec2& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = {toFloat(j[0]), toFloat(j[1])};
    }
    static std::string print(Vec2 v) { return formatNumber(v.x) + "," + formatNumber(v.y); }
};

Color parseColor(const Json& j);  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; throws DataError

template <>
struct FieldCodec<Color> {
    static void validate(const Json& j, LoadContext&) { parseColor(j); }
    static void apply(Color& v, const Json& j, LoadContext&) { v = parseColor(j); }
    static std::string print(Color c) {
        return formatNumber(c.r) + "," + formatNumber(c.g) + "," + formatNumber(c.b) + "," + formatNumber(c.a);
    }
};

template <>
struct FieldCodec<const Sprite*> {
    static void validate(const Json& j, LoadContext& c) {
        // JSON null is a valid way to say "no sprite", while a name that isn't found is an error.
        if (j.is_null()) return;
        expect(j, j.is_string(), "a sprite name");
        if (!c.sprite(j.get<std::string>())) throw DataError("no sprite named \"" + j.get<std::string>() + "\"");
    }
    static void apply(const Sprite*& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = j.is_null() ? nullptr : c.sprite(j.get<std::string>());
    }
    static std::string print(const Sprite* s) { return s ? s->name : "none"; }
};

template <>
struct FieldCodec<const AudioClip*> {
    static void validate(const Json& j, LoadContext& c) {
        if (j.is_null()) return;
        expect(j, j.is_string(), "a sound clip name");
        if (!c.clip(j.get<std::string>())) throw DataError("no sound clip named \"" + j.get<std::string>() + "\"");
    }
    static void apply(const AudioClip*& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = j.is_null() ? nullptr : c.clip(j.get<std::string>());
    }
    static std::string print(const AudioClip* a) { return a ? a->name : "none"; }
};

template <>
struct FieldCodec<TemplateRef> {
    static void validate(const Json& j, LoadContext& c) {
        if (j.is_null()) return;
        expect(j, j.is_string(), "a template path");
        if (!c.templateExists(j.get<std::string>())) throw DataError("no template \"" + j.get<std::string>() + "\"");
    }
    static void apply(TemplateRef& v, const Json& j, LoadContext& c) {
        validate(j, c);
        // null is stored as an empty path, which print shows as "none".
        v.path = j.is_null() ? "" : j.get<std::string>();
    }
    static std::string print(const TemplateRef& t) { return t.path.empty() ? "none" : t.path; }
};

std::string nodePathOf(const SceneNode* n);  // "none" when empty

template <>
struct FieldCodec<SceneNode*> {
    static void validate(const Json& j, LoadContext&) {
        // Only the shape is checked; whether the node exists can't be known until the tree is
        // built.
        if (!j.is_null()) expect(j, j.is_string(), "a node path");
    }
    static void apply(SceneNode*& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = nullptr;
        if (j.is_null()) return;
        // The callback holds a reference to the field itself, so the object owning the field must
        // stay at its address until references are resolved.
        c.resolveLater(j.get<std::string>(), [&v](SceneNode* n) { v = n; });
    }
    static std::string print(const SceneNode* n) { return nodePathOf(n); }
};

// A component found on the node at a path, e.g. an audio source or camera.
Component* findComponentOf(SceneNode* n, const std::type_info& type);

// is_base_of needs the complete class, so a component type must be defined, not just declared,
// where its codec is used.
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void validate(const Json& j, LoadContext&) {
        if (!j.is_null()) expect(j, j.is_string(), "a node path");
    }
    static void apply(C*& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v = nullptr;
        if (j.is_null()) return;
        std::string path = j.get<std::string>();
        // The path is copied because the callback outlives this function; v must stay in place, as
        // for node references. A missing component is therefore reported when references resolve,
        // not during apply.
        c.resolveLater(path, [&v, path](SceneNode* n) {
            v = static_cast<C*>(findComponentOf(n, typeid(C)));
            if (!v) throw DataError("node \"" + path + "\" has no component of the field's type");
        });
    }
    // Defined at the end of the file, because reading the component's node needs the full class.
    static std::string print(const C* comp);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E parse(const Json& j) {
        expect(j, j.is_string(), "a name");
        const std::string s = j.get<std::string>();
        // Names are compared exactly, so upper and lower case matter.
        for (auto& [name, value] : EnumNames<E>::list)
            if (s == name) return value;
        // Joins the known names for the message, with ", " before each but the first, for instance
        // "Left, Right".
        std::string all;
        for (auto& [name, value] : EnumNames<E>::list) all += std::string(all.empty() ? "" : ", ") + name;
        throw DataError("unknown value \"" + s + "\" (one of: " + all + ")");
    }
    static void validate(const Json& j, LoadContext&) { parse(j); }
    static void apply(E& v, const Json& j, LoadContext&) { v = parse(j); }
    static std::string print(E v) {
        for (auto& [name, value] : EnumNames<E>::list)
            if (value == v) return name;
        // Reached when the value has no entry in the list, such as a number cast to the enum.
        return "?";
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void validate(const Json& j, LoadContext& c) {
        expect(j, j.is_array(), "a list");
        // apply runs this over the whole list before clearing the old one, so one bad element
        // leaves the field unchanged.
        for (auto& e : j) FieldCodec<T>::validate(e, c);
    }
    static void apply(std::vector<T>& v, const Json& j, LoadContext& c) {
        validate(j, c);
        // Cleared first so that resize creates fresh elements instead of keeping old values in the
        // slots.
        v.clear();
        v.resize(j.size());  // sized first: node references point into the list
        for (size_t i = 0; i < j.size(); ++i) {
            T tmp{};
            // std::vector<bool> packs its elements and can't hand out a bool&, so the value goes
            // through tmp.
            if constexpr (std::is_same_v<T, bool>) {
                FieldCodec<T>::apply(tmp, j[i], c);
                v[i] = tmp;
            } else {
                FieldCodec<T>::apply(v[i], j[i], c);
            }
        }
    }
    // Commas without spaces: 1 and 2 print as "[1,2]", an empty list as "[]".
    static std::string print(const std::vector<T>& v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",";
            if constexpr (std::is_same_v<T, bool>)
                out += FieldCodec<T>::print(bool(v[i]));
            else
                out += FieldCodec<T>::print(v[i]);
        }
        return out + "]";
    }
};

}  // namespace soothe

#include "core/SceneNode.h"

namespace soothe {
template <class C>
std::string FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>>::print(const C* comp) {
    return comp ? nodePathOf(comp->node()) : "none";
}
}  // namespace soothe
