// The one place field values meet the JSON library: the codecs of the closed
// set of field types, and the readers the header's templates use.

#include "core/FieldCodec.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/Animator.h"
#include "core/Binding.h"
#include "core/ImageSet.h"
#include "core/ListenerList.h"
#include "core/Registry.h"
#include "core/SceneNode.h"

namespace soothe {

// Turns JSON field values into engine values and prints those values as text. In each codec
// validate throws DataError on bad input, and apply checks the value before it writes the field.
// Composite codecs hand their parts to the simpler ones and to the header's list template. Node
// and component references cannot be settled while the tree is being built, so apply queues a
// callback with the LoadContext that later writes through a reference to the field. Such a field
// must therefore stay at the same address until the callbacks have run.
std::string shortDump(const Json& j) {
    constexpr size_t kShown = 80;
    // The replace handler swaps invalid UTF-8 for a substitute character. The default handler
    // would throw here and hide the error being reported.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > kShown) s = s.substr(0, kShown) + "...";
    return s;
}

float toFloat(const Json& j) {
    if (!j.is_number()) throw DataError("expected a number, got " + shortDump(j));
    const double d = j.get<double>();
    // Written as a negated "in range" test so that NaN fails too. It comes before the cast because
    // converting a double beyond float range, such as 1e39, is undefined.
    if (!(std::fabs(d) <= double(FLT_MAX))) throw DataError("number outside float range: " + shortDump(j));
    return float(d);
}

Color parseColor(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Reads two hex digits from position `at` and scales them to 0..1: in "#FF8000", hex(3)
        // reads "80", which is 8 * 16 + 0 = 128, and gives 128 / 255, about 0.502.
        auto hex = [&](size_t at) -> float {
            auto digit = [&](char c) -> int {
                // The character functions need the unsigned char cast, since a negative char
                // passed to them is undefined.
                if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
                c = char(std::tolower(static_cast<unsigned char>(c)));
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                throw DataError("bad colour \"" + s + "\"");
            };
            return float(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        // The length is settled before any indexing, so hex(5), and hex(7) for nine characters,
        // stay inside the string.
        if (s.size() != 7 && s.size() != 9)
            throw DataError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        if (s[0] != '#') throw DataError("a colour starts with '#': \"" + s + "\"");
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) throw DataError("colour components must be numbers: " + shortDump(j));
        return {toFloat(j[0]), toFloat(j[1]), toFloat(j[2]), j.size() == 4 ? toFloat(j[3]) : 1.0f};
    }
    throw DataError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + shortDump(j));
}

namespace codec {

size_t listSize(const Json& j) {
    expect(j, j.is_array(), "a list");
    return j.size();
}

const Json& listItem(const Json& j, size_t i) { return j[i]; }

// Names match exactly, including case. The index returned is the position in `names`, which the
// enum template uses to look up the value in its own list.
size_t enumIndex(const Json& j, const char* const* names, size_t count) {
    expect(j, j.is_string(), "a name");
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < count; ++i)
        if (s == names[i]) return i;
    std::string all;
    for (size_t i = 0; i < count; ++i) all += std::string(all.empty() ? "" : ", ") + names[i];
    throw DataError("unknown value \"" + s + "\" (one of: " + all + ")");
}

void validateComponentRef(const Json& j) {
    if (!j.is_null()) expect(j, j.is_string(), "a node path");
}

// Null returns without calling `set`, so the caller must clear its field first, as the header's
// template does. The path is copied into the callback because the JSON may be gone by the time it
// runs. `type` may be held by reference because typeid objects last for the whole program.
void resolveComponentRef(const Json& j, LoadContext& c, const std::type_info& type,
                         std::function<void(Component*)> set) {
    if (j.is_null()) return;
    std::string path = j.get<std::string>();
    c.resolveLater(path, [set = std::move(set), path, &type](SceneNode* n) {
        Component* found = findComponentOf(n, type);
        if (!found) throw DataError("node \"" + path + "\" has no component of the field's type");
        set(found);
    });
}

}  // namespace codec

void FieldCodec<bool>::validate(const Json& j, LoadContext&) { expect(j, j.is_boolean(), "true or false"); }
// The check comes first, so a bad value throws and leaves the field as it was.
void FieldCodec<bool>::apply(bool& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = j.get<bool>();
}
std::string FieldCodec<bool>::print(bool v) { return v ? "true" : "false"; }

void FieldCodec<int32_t>::validate(const Json& j, LoadContext&) {
    // A number written with a fraction, even 2.0, is a float to the JSON library and is refused.
    expect(j, j.is_number_integer(), "an integer");
    // Large literals arrive unsigned; read signed they would wrap into range.
    const bool out = j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                                            : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX);
    if (out) throw DataError("integer out of 32-bit range: " + shortDump(j));
}
void FieldCodec<int32_t>::apply(int32_t& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = j.get<int32_t>();
}
std::string FieldCodec<int32_t>::print(int32_t v) { return std::to_string(v); }

void FieldCodec<float>::validate(const Json& j, LoadContext&) { toFloat(j); }
void FieldCodec<float>::apply(float& v, const Json& j, LoadContext&) { v = toFloat(j); }
std::string FieldCodec<float>::print(float v) { return formatNumber(v); }

void FieldCodec<std::string>::validate(const Json& j, LoadContext&) { expect(j, j.is_string(), "a text"); }
void FieldCodec<std::string>::apply(std::string& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = j.get<std::string>();
}
std::string FieldCodec<std::string>::print(const std::string& v) { return v; }

// Needs one to three numbers. apply fills missing ones with 0, so [3] becomes (3, 0, 0), while an
// empty list is an error.
void FieldCodec<Vec3>::validate(const Json& j, LoadContext&) {
    expect(j, j.is_array() && !j.empty() && j.size() <= 3, "[x], [x, y] or [x, y, z]");
    for (auto& e : j) toFloat(e);
}
void FieldCodec<Vec3>::apply(Vec3& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = {toFloat(j[0]), j.size() > 1 ? toFloat(j[1]) : 0.0f, j.size() > 2 ? toFloat(j[2]) : 0.0f};
}
std::string FieldCodec<Vec3>::print(Vec3 v) { return formatVec(v); }

void FieldCodec<Vec2>::validate(const Json& j, LoadContext&) {
    expect(j, j.is_array() && j.size() == 2, "[x, y]");
    toFloat(j[0]);
    toFloat(j[1]);
}
void FieldCodec<Vec2>::apply(Vec2& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = {toFloat(j[0]), toFloat(j[1])};
}
std::string FieldCodec<Vec2>::print(Vec2 v) { return formatNumber(v.x) + "," + formatNumber(v.y); }

void FieldCodec<Color>::validate(const Json& j, LoadContext&) { parseColor(j); }
void FieldCodec<Color>::apply(Color& v, const Json& j, LoadContext&) { v = parseColor(j); }
std::string FieldCodec<Color>::print(Color c) {
    return formatNumber(c.r) + "," + formatNumber(c.g) + "," + formatNumber(c.b) + "," + formatNumber(c.a);
}

// Null is valid and means no sprite. A name must be known to the loader, so a misspelt one stops
// here instead of becoming a null pointer in the field.
void FieldCodec<const Sprite*>::validate(const Json& j, LoadContext& c) {
    if (j.is_null()) return;
    expect(j, j.is_string(), "a sprite name");
    if (!c.sprite(j.get<std::string>())) throw DataError("no sprite named \"" + j.get<std::string>() + "\"");
}
void FieldCodec<const Sprite*>::apply(const Sprite*& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = j.is_null() ? nullptr : c.sprite(j.get<std::string>());
}
std::string FieldCodec<const Sprite*>::print(const Sprite* s) { return s ? s->name : "none"; }

void FieldCodec<const AudioClip*>::validate(const Json& j, LoadContext& c) {
    if (j.is_null()) return;
    expect(j, j.is_string(), "a sound clip name");
    if (!c.clip(j.get<std::string>())) throw DataError("no sound clip named \"" + j.get<std::string>() + "\"");
}
void FieldCodec<const AudioClip*>::apply(const AudioClip*& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = j.is_null() ? nullptr : c.clip(j.get<std::string>());
}
std::string FieldCodec<const AudioClip*>::print(const AudioClip* a) { return a ? a->name : "none"; }

// Only the path is kept in the field. Its existence is checked here, and null is stored as an
// empty path.
void FieldCodec<TemplateRef>::validate(const Json& j, LoadContext& c) {
    if (j.is_null()) return;
    expect(j, j.is_string(), "a template path");
    if (!c.templateExists(j.get<std::string>())) throw DataError("no template \"" + j.get<std::string>() + "\"");
}
void FieldCodec<TemplateRef>::apply(TemplateRef& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v.path = j.is_null() ? "" : j.get<std::string>();
}
std::string FieldCodec<TemplateRef>::print(const TemplateRef& t) { return t.path.empty() ? "none" : t.path; }

void FieldCodec<SceneNode*>::validate(const Json& j, LoadContext&) {
    if (!j.is_null()) expect(j, j.is_string(), "a node path");
}
// The field is null until the tree is built, then the callback fills it. It captures the field
// itself, not a copy, so the owner must not move or die before that.
void FieldCodec<SceneNode*>::apply(SceneNode*& v, const Json& j, LoadContext& c) {
    validate(j, c);
    v = nullptr;
    if (j.is_null()) return;
    c.resolveLater(j.get<std::string>(), [&v](SceneNode* n) { v = n; });
}
std::string FieldCodec<SceneNode*>::print(const SceneNode* n) { return nodePathOf(n); }

void FieldCodec<ActionBinding>::validate(const Json& j, LoadContext& c) {
    // The order matters: contains() is asked before each key is read, because reading a missing
    // key from a const JSON object is undefined.
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("action") ||
        !j["action"].is_string())
        throw DataError("expected {\"target\": path, \"action\": name, \"arg\": int (optional)}, got " + shortDump(j));
    if (j.contains("arg")) FieldCodec<int32_t>::validate(j["arg"], c);
    // Unknown keys are refused, so a misspelt "arg" is reported instead of being silently ignored.
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "action" && k != "arg") throw DataError("unknown binding key \"" + k + "\"");
}
void FieldCodec<ActionBinding>::apply(ActionBinding& b, const Json& j, LoadContext& c) {
    validate(j, c);
    b.action = j["action"].get<std::string>();
    if (j.contains("arg")) b.arg = j["arg"].get<int32_t>();
    const std::string path = j["target"].get<std::string>();
    const std::string action = b.action;
    // `b` is captured by reference and must stay in place, while path and action are copies. One
    // component that knows the action is enough; the target stored is the node, not that
    // component.
    c.resolveLater(path, [&b, path, action](SceneNode* n) {
        for (auto& comp : n->components())
            if (comp->type() && comp->type()->action(action)) {
                b.target = n;
                return;
            }
        throw DataError("node \"" + path + "\" has no behaviour with the action \"" + action + "\"");
    });
}
// Gives, for example, "Canvas/Menu:Selection(2)", or no brackets when there is no argument.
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

void FieldCodec<ListenerList>::validate(const Json& j, LoadContext& c) {
    FieldCodec<std::vector<ActionBinding>>::validate(j, c);
}
void FieldCodec<ListenerList>::apply(ListenerList& l, const Json& j, LoadContext& c) {
    // Held by a shared pointer because the queued callbacks point at the bindings inside this
    // vector. A plain local one would be gone before they run, and resizing it before then would
    // leave them dangling.
    auto bindings = std::make_shared<std::vector<ActionBinding>>();
    FieldCodec<std::vector<ActionBinding>>::apply(*bindings, j, c);
    l.setBound(bindings);
}
std::string FieldCodec<ListenerList>::print(const ListenerList& l) { return std::to_string(l.size()) + " listeners"; }

void FieldCodec<ImageSet>::validate(const Json& j, LoadContext& c) {
    // "Images" must be the only key, so any extra or misspelt one is an error.
    expect(j, j.is_object() && j.size() == 1 && j.contains("Images"), "{\"Images\": [sprites]}");
    FieldCodec<std::vector<const Sprite*>>::validate(j["Images"], c);
}
void FieldCodec<ImageSet>::apply(ImageSet& v, const Json& j, LoadContext& c) {
    validate(j, c);
    FieldCodec<std::vector<const Sprite*>>::apply(v.Images, j["Images"], c);
}
std::string FieldCodec<ImageSet>::print(const ImageSet& v) {
    return FieldCodec<std::vector<const Sprite*>>::print(v.Images);
}

// Only the name is required. The optional parts are checked just when present, each by the codec
// for its own type.
void FieldCodec<AnimatorState>::validate(const Json& j, LoadContext& c) {
    expect(j, j.is_object() && j.contains("name") && j["name"].is_string(), "a state {\"name\": ...}");
    if (j.contains("length")) FieldCodec<float>::validate(j["length"], c);
    if (j.contains("loop")) FieldCodec<bool>::validate(j["loop"], c);
    if (j.contains("frames")) FieldCodec<std::vector<const Sprite*>>::validate(j["frames"], c);
    if (j.contains("onEnd")) FieldCodec<std::vector<ActionBinding>>::validate(j["onEnd"], c);
}
void FieldCodec<AnimatorState>::apply(AnimatorState& s, const Json& j, LoadContext& c) {
    validate(j, c);
    s.name = j["name"].get<std::string>();
    // An absent key leaves the field's current value, so the defaults are whatever the state
    // already holds. The plain read is enough because validate has already passed the length
    // through toFloat.
    if (j.contains("length")) s.length = j["length"].get<float>();
    if (j.contains("loop")) s.loop = j["loop"].get<bool>();
    if (j.contains("frames")) FieldCodec<std::vector<const Sprite*>>::apply(s.frames, j["frames"], c);
    // The callbacks point into s.onEnd, so the state itself must not move either. In a list of
    // states this holds because the list template sizes its vector before applying any element.
    if (j.contains("onEnd")) FieldCodec<std::vector<ActionBinding>>::apply(s.onEnd, j["onEnd"], c);
}
std::string FieldCodec<AnimatorState>::print(const AnimatorState& s) { return s.name; }

void FieldCodec<AnimatorTransition>::validate(const Json& j, LoadContext&) {
    expect(j,
           j.is_object() && j.contains("to") && j["to"].is_string() && j.contains("parameter") &&
               j["parameter"].is_string(),
           "a transition {\"from\", \"to\", \"parameter\", \"value\"}");
}
void FieldCodec<AnimatorTransition>::apply(AnimatorTransition& t, const Json& j, LoadContext& c) {
    validate(j, c);
    // A missing "from" becomes an empty name and a missing "value" becomes true. {"to": "Run",
    // "parameter": "moving"} thus fires on true and prints as ">Run".
    t.from = j.value("from", "");
    t.to = j["to"].get<std::string>();
    t.parameter = j["parameter"].get<std::string>();
    t.value = j.value("value", true);
}
std::string FieldCodec<AnimatorTransition>::print(const AnimatorTransition& t) { return t.from + ">" + t.to; }

}  // namespace soothe
