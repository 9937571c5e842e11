#pragma once
// How each kind of field value is read from scene data and printed.
//
// Only a forward declaration of the JSON type is seen here: the codecs of the
// closed set of field types below are compiled once, in FieldCodec.cpp, so a
// behaviour's file never parses the JSON library. Enums, component
// references and lists are thin templates over the few JSON readers that
// FieldCodec.cpp defines. A field of any other type does not compile
// (FieldCodec<M> is incomplete): add its codec to that closed set.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Format.h"
#include "core/Math.h"
#include "core/SceneNode.h"

namespace soothe {

using Json = nlohmann::json;

class SceneNode;
struct ActionBinding;
class ListenerList;
struct ImageSet;
struct AnimatorState;
struct AnimatorTransition;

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

Color parseColor(const Json& j);  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; throws DataError

std::string nodePathOf(const SceneNode* n);  // "none" when empty

// A component found on the node at a path, e.g. an audio source or camera.
Component* findComponentOf(SceneNode* n, const std::type_info& type);

// The JSON readers the templates below are built on (FieldCodec.cpp).
namespace codec {
// Throws "expected a list" unless `j` is an array; its length.
size_t listSize(const Json& j);
const Json& listItem(const Json& j, size_t i);
// The index of the name `j` holds among `names`; throws DataError naming them all.
size_t enumIndex(const Json& j, const char* const* names, size_t count);
// A node path or null; a component of `type` on that node is handed to `set`
// once the tree is built (the load fails when the node has none).
void validateComponentRef(const Json& j);
void resolveComponentRef(const Json& j, LoadContext& c, const std::type_info& type,
                         std::function<void(Component*)> set);
}  // namespace codec

// The closed set of field types, one codec each.
#define SOOTHE_FIELD_CODEC(T, Printed)                          \
    template <>                                                 \
    struct FieldCodec<T> {                                      \
        static void validate(const Json& j, LoadContext& c);    \
        static void apply(T& v, const Json& j, LoadContext& c); \
        static std::string print(Printed v);                    \
    };
SOOTHE_FIELD_CODEC(bool, bool)
SOOTHE_FIELD_CODEC(int32_t, int32_t)
SOOTHE_FIELD_CODEC(float, float)
SOOTHE_FIELD_CODEC(std::string, const std::string&)
SOOTHE_FIELD_CODEC(Vec3, Vec3)
SOOTHE_FIELD_CODEC(Vec2, Vec2)
SOOTHE_FIELD_CODEC(Color, Color)
SOOTHE_FIELD_CODEC(const Sprite*, const Sprite*)
SOOTHE_FIELD_CODEC(const AudioClip*, const AudioClip*)
SOOTHE_FIELD_CODEC(TemplateRef, const TemplateRef&)
SOOTHE_FIELD_CODEC(SceneNode*, const SceneNode*)
SOOTHE_FIELD_CODEC(ActionBinding, const ActionBinding&)  // {"target": "Canvas/Menu", "action": "Selection", "arg": 2}
SOOTHE_FIELD_CODEC(ListenerList, const ListenerList&)
SOOTHE_FIELD_CODEC(ImageSet, const ImageSet&)  // {"Images": ["crayon_red_0", ...]}
SOOTHE_FIELD_CODEC(AnimatorState, const AnimatorState&)
SOOTHE_FIELD_CODEC(AnimatorTransition, const AnimatorTransition&)
#undef SOOTHE_FIELD_CODEC

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void validate(const Json& j, LoadContext&) { codec::validateComponentRef(j); }
    static void apply(C*& v, const Json& j, LoadContext& c) {
        codec::validateComponentRef(j);
        v = nullptr;
        codec::resolveComponentRef(j, c, typeid(C), [&v](Component* found) { v = static_cast<C*>(found); });
    }
    static std::string print(const C* comp) { return comp ? nodePathOf(comp->node()) : "none"; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr auto& list = EnumNames<E>::list;
    static E parse(const Json& j) {
        static const auto names = [] {
            std::array<const char*, std::size(list)> out{};
            for (size_t i = 0; i < out.size(); ++i) out[i] = list[i].first;
            return out;
        }();
        return list[codec::enumIndex(j, names.data(), names.size())].second;
    }
    static void validate(const Json& j, LoadContext&) { parse(j); }
    static void apply(E& v, const Json& j, LoadContext&) { v = parse(j); }
    static std::string print(E v) {
        for (auto& [name, value] : list)
            if (value == v) return name;
        return "?";
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void validate(const Json& j, LoadContext& c) {
        const size_t n = codec::listSize(j);
        for (size_t i = 0; i < n; ++i) FieldCodec<T>::validate(codec::listItem(j, i), c);
    }
    static void apply(std::vector<T>& v, const Json& j, LoadContext& c) {
        validate(j, c);
        v.clear();
        v.resize(codec::listSize(j));  // sized first: node references point into the list
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool tmp = false;
                FieldCodec<T>::apply(tmp, codec::listItem(j, i), c);
                v[i] = tmp;
            } else {
                FieldCodec<T>::apply(v[i], codec::listItem(j, i), c);
            }
        }
    }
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
