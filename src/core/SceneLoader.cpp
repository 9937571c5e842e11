/*
 * Turns a parsed scene or template document into a tree of SceneNodes with their components. A
 * node that includes a template is expanded while still JSON: the template's root is copied, the
 * including node's keys and overrides are folded in, and the result is built like a plain node.
 * References to other nodes wait in pending_ until their targets exist; each template copy settles
 * its own first, then the whole file settles the rest. Counters kept in the loader bound nesting,
 * nodes and copied values, and problems in the document end in a DataError that names the file and
 * the place.
 */
#include "core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "core/Registry.h"
#include "core/Resources.h"
#include "core/SceneNode.h"
#include "core/UIAnchor.h"

namespace soothe {

namespace {
Vec3 readVec(const Json& j, const char* what) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw DataError(std::string(what) + ": expected [x, y] or [x, y, z]");
    // A missing z reads as 0, so [3, 4] gives (3, 4, 0).
    return {toFloat(j[0]), toFloat(j[1]), j.size() > 2 ? toFloat(j[2]) : 0.0f};
}

// Keys a node that includes a template may carry.
bool includeKey(const std::string& k) {
    return k == "template" || k == "name" || k == "active" || k == "position" || k == "rotation" || k == "scale" ||
           k == "overrides";
}
// These keys are written on the node itself even when it includes a template, because
// buildFromTemplate() copies them from there onto the template's root.
bool transformOrActive(const std::string& k) {
    return k == "active" || k == "position" || k == "rotation" || k == "scale";
}

// Folds one change object into another: lists of children and components
// add up, component field sets merge, anything else is replaced.
void mergeChange(Json& into, const Json& change) {
    // The later change wins on a clash. {"UIImage": {"a": 1}} followed by {"UIImage": {"a": 2,
    // "b": 3}} leaves a at 2 and b at 3, while two "components" lists end up one after the other.
    for (auto& [k, v] : change.items()) {
        auto at = into.find(k);
        if (at == into.end())
            into[k] = v;
        else if ((k == "children" || k == "components") && at->is_array() && v.is_array())
            for (auto& e : v) at->push_back(e);
        else if (at->is_object() && v.is_object())
            at->update(v);
        else
            *at = v;
    }
}

// Hands an override on to a template included inside the template.
void forward(Json& include, const std::string& path, const Json& change) {
    // Indexing creates a null entry when the include has no overrides yet, which the next line
    // turns into an object. A change for a path the include already overrides is merged on top, so
    // the outer file has the last word.
    Json& all = include["overrides"];
    if (all.is_null()) all = Json::object();
    if (!all.is_object()) throw DataError("\"overrides\" must be an object of node path: changes");
    Json& slot = all[path];
    if (slot.is_null())
        slot = change;
    else
        mergeChange(slot, change);
}

// Lowers the counter when a node's build ends, thrown or not.
struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};
}  // namespace

SceneLoader::SceneLoader(Resources& res, const Registry& reg, std::string file)
    : res_(res), reg_(reg), file_(std::move(file)) {}

void SceneLoader::fail(const std::string& where, const std::string& what) const {
    // Does not return, and callers rely on that to go on without a check. The file name must stay
    // at the front, as buildNode() uses it to recognise messages that are already complete.
    throw DataError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

std::vector<std::unique_ptr<SceneNode>> SceneLoader::buildScene(const Json& doc) {
    if (!doc.is_object()) fail("", "expected an object with \"nodes\"");
    for (auto& [k, v] : doc.items())
        if (k != "nodes" && k != "name") fail("", "unknown key \"" + k + "\"");
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) fail("", "expected \"nodes\": [ ... ]");
    std::vector<std::unique_ptr<SceneNode>> roots;
    try {
        for (auto& n : doc["nodes"]) roots.push_back(buildNode(n, ""));
        std::vector<SceneNode*> raw;
        for (auto& r : roots) raw.push_back(r.get());
        // Runs after the last root is built, so a component may refer to a node that stands later
        // in the file or under another root. The raw pointers only look; roots still owns the
        // nodes.
        resolveAll(raw);
    } catch (const Json::exception& e) {
        // Every check is ours, but a slip must still refuse the file, not end the game.
        fail("", std::string("bad value: ") + e.what());
    }
    return roots;
}

std::unique_ptr<SceneNode> SceneLoader::buildTemplate(const Json& doc) {
    if (!doc.is_object() || !doc.contains("root")) fail("", "expected an object with \"root\": node");
    for (auto& [k, v] : doc.items())
        if (k != "root") fail("", "unknown key \"" + k + "\"");
    try {
        auto root = buildNode(doc["root"], "");
        // The same two steps as for a scene, with a single root: build the whole tree, then settle
        // the references left in pending_.
        resolveAll({root.get()});
        return root;
    } catch (const Json::exception& e) {
        fail("", std::string("bad value: ") + e.what());
    }
}

std::unique_ptr<SceneNode> SceneLoader::buildNode(const Json& j, const std::string& parentPath) {
    auto below = [&parentPath] { return parentPath.empty() ? std::string() : "below node \"" + parentPath + "\""; };
    if (!j.is_object()) fail(below(), "a node must be an object");
    // Must come before the counters below: the expanded node returns to this method, and would
    // otherwise be counted twice.
    if (j.contains("template")) return buildFromTemplate(j, parentPath);
    if (nodeDepth_ >= LoadLimits::kMaxNodeDepth)
        fail(below(), "nodes nest deeper than " + std::to_string(LoadLimits::kMaxNodeDepth) + " levels");
    // Counts nodes over the whole load and is never lowered, unlike nodeDepth_. It stops documents
    // that stay shallow but multiply through their templates.
    if (++nodes_ > LoadLimits::kMaxNodesPerLoad)
        fail(below(), "more than " + std::to_string(LoadLimits::kMaxNodesPerLoad) +
                          " nodes in one load (are templates included too often?)");
    // The counter goes up only after the limit checks, so a refusal above leaves it as it was, and
    // from here on the guard lowers it on every way out.
    DepthGuard guard{++nodeDepth_};
    const auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
        fail(below(), "a node needs a \"name\"");
    const std::string& name = nameIt->get_ref<const std::string&>();
    // The slash separates names in override and reference paths, so a name that contains one could
    // not be addressed.
    if (name.find('/') != std::string::npos) fail("node \"" + name + "\"", "names cannot contain '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Messages are composed only when something is wrong.
    auto where = [&path] { return "node \"" + path + "\""; };
    auto node = std::make_unique<SceneNode>(name);
    // The key loop only notes these two. They are built after it, so components are made before
    // children whatever the order of the keys in the document.
    const Json* components = nullptr;
    const Json* children = nullptr;
    // One pass over the keys: each is read where it is found.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        try {
            if (k == "name") continue;
            if (k == "components")
                components = &v;
            else if (k == "children")
                children = &v;
            else if (k == "position")
                node->localPosition = readVec(v, "position");
            else if (k == "scale")
                node->localScale = readVec(v, "scale");
            else if (k == "rotation")
                node->localEuler = readVec(v, "rotation");
            else if (k == "tag") {
                if (!v.is_string()) throw DataError("tag: expected a text");
                node->tag = v.get<std::string>();
            } else if (k == "active") {
                if (!v.is_boolean()) throw DataError("active: expected true or false");
                // Set directly: the node is not live yet.
                if (!v.get<bool>()) node->setActive(false);
            } else {
                fail(where(), "unknown key \"" + k + "\"");
            }
        } catch (const DataError& e) {
            // An error from fail() already starts with the file name and goes on unchanged;
            // wrapping it again would repeat the file and the node. Errors from readVec() and the
            // tag and active checks lack the place and get it below.
            if (std::string_view(e.what()).rfind(file_, 0) == 0) throw;
            fail(where(), e.what());
        }
    }
    if (components) {
        if (!components->is_array()) fail(where(), "\"components\" must be a list");
        size_t i = 0;
        // The index serves the message for a component without a type, which has no other way to
        // be named.
        for (auto& c : *components) buildComponent(*node, c, path, i++);
    }
    if (children) {
        if (!children->is_array()) fail(where(), "\"children\" must be a list");
        // The child gets this node's full path as its parent path: "Icon" under "Menu/Panel"
        // reports its errors as "Menu/Panel/Icon".
        for (auto& c : *children) node->addChild(buildNode(c, path));
    }
    // An anchor gives its coordinates once: the node's own position leaves them at 0.
    if (const auto* a = node->getComponent<UIAnchor>()) {
        const Vec3& p = node->localPosition;
        // An anchor on Y alone leaves x free, so a position of [5, 0] passes and [0, 5] is
        // refused. One on X alone does the reverse, and for any other value both must be 0.
        if ((a->axes != AnchorAxes::Y && p.x != 0) || (a->axes != AnchorAxes::X && p.y != 0))
            fail(where(), "its UIAnchor places it: leave the anchored coordinates of \"position\" at 0");
    }
    return node;
}

// Tells the name a node will have before it is built: its own if given, else that of its
// template's root, followed through further includes. An empty result means that no name could be
// found, and is not an error here.
std::string SceneLoader::nodeName(const Json& node, int hops) {
    if (auto n = node.find("name"); n != node.end() && n->is_string()) return n->get<std::string>();
    auto t = node.find("template");
    // The hop limit ends the search when templates include each other in a circle.
    if (t == node.end() || !t->is_string() || hops > LoadLimits::kMaxTemplateNesting) return "";
    const std::string path = t->get<std::string>();
    try {
        if (!res_.templateExists(path)) return "";
        const Json& doc = res_.templateFile(path);
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return "";
        return nodeName(doc["root"], hops + 1);
    } catch (const DataError&) {
        return "";  // the include's own build names the broken template
    }
}

std::unique_ptr<SceneNode> SceneLoader::buildFromTemplate(const Json& j, const std::string& parentPath) {
    const std::string below = parentPath.empty() ? "top level" : "below node \"" + parentPath + "\"";
    const Json& ref = j["template"];
    if (!ref.is_string()) fail(below, "\"template\" must be a template path");
    const std::string path = ref.get<std::string>();
    for (auto& [k, v] : j.items())
        if (!includeKey(k))
            fail(below,
                 "a template node takes only name, active, position, rotation, scale and overrides, not \"" + k + "\"");
    if (templateDepth_ >= LoadLimits::kMaxTemplateNesting)
        fail(below, "templates nest too deep (does \"" + path + "\" include itself?)");
    // Tested apart from the loading below, so a wrong path gets its own message instead of a file
    // error.
    if (!res_.templateExists(path)) fail(below, "no template \"" + path + "\"");
    const Json* file = nullptr;
    try {
        file = &res_.templateFile(path);
    } catch (const DataError& e) {
        fail(below, e.what());
    }
    const Json& doc = *file;
    // Charged before the copy is made, so a load that exceeds the limit stops without paying for
    // one more copy.
    chargeTemplate(path, doc, below);
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
        fail(below, "template \"" + path + "\" has no \"root\" node");
    // Its nodes are read as if written here, with this node's changes.
    Json root = doc["root"];
    // The including node's values replace the root's before the overrides are applied. An override
    // of "." that sets a position therefore wins over a "position" written beside "template", and
    // the messages use the new name.
    for (const char* k : {"name", "active", "position", "rotation", "scale"})
        if (j.contains(k)) root[k] = j[k];
    if (auto ov = j.find("overrides"); ov != j.end()) {
        const std::string at = parentPath.empty() ? nodeName(root) : parentPath + "/" + nodeName(root);
        applyOverrides(root, *ov, "template \"" + path + "\" at \"" + at + "\"");
    }
    ++templateDepth_;
    // Marks where this copy's references begin. With 3 waiting before and 5 after the build,
    // entries 3 and 4 belong to the copy and the earlier ones are left alone.
    const size_t refsBefore = pending_.size();
    auto node = buildNode(root, parentPath);
    --templateDepth_;
    resolveWithin(node.get(), refsBefore);
    return node;
}

void SceneLoader::chargeTemplate(const std::string& path, const Json& doc, const std::string& where) {
    // A template is counted once and its weight kept by path, but it is charged for each
    // inclusion. {"root": {"name": "A", "position": [1, 2]}} holds 6 values, counting the two
    // objects and the list, so ten inclusions cost 60.
    auto [it, fresh] = templateWeight_.try_emplace(path, 0);
    if (fresh) {
        // Counted without recursion: the file may nest as deep as its limit allows.
        std::vector<const Json*> todo{&doc};
        while (!todo.empty()) {
            const Json* v = todo.back();
            todo.pop_back();
            ++it->second;
            if (v->is_structured())
                for (auto& e : *v) todo.push_back(&e);
        }
    }
    templateValues_ += it->second;
    if (templateValues_ > LoadLimits::kMaxTemplateValuesPerLoad)
        fail(where, "templates copy more than " + std::to_string(LoadLimits::kMaxTemplateValuesPerLoad) +
                        " values in one load (are templates included too often?)");
}

void SceneLoader::applyOverrides(Json& root, const Json& overrides, const std::string& where) {
    if (!overrides.is_object()) fail(where, "\"overrides\" must be an object of node path: changes");
    // Added children and components wait until every path is found, so a
    // path only ever names the template's own nodes. Pointers to the nodes'
    // objects stay valid while their lists grow.
    std::vector<std::pair<Json::object_t*, const Json*>> additions;
    for (auto& [path, change] : overrides.items()) {
        const std::string what = "override \"" + path + "\"";
        if (!change.is_object()) fail(where, what + ": expected an object of changes");
        Json* at = &root;
        std::string walked = nodeName(root);
        // Paths start below the root and do not name it; "." stands for the root itself and skips
        // the walk.
        if (path != ".") {
            for (size_t start = 0;;) {
                // For "Panel/Icon" the first round takes "Panel" up to the slash at 5 and goes on
                // from 6; the second finds no slash, takes "Icon" and ends the walk.
                const size_t slash = path.find('/', start);
                const std::string seg =
                    path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                if (seg.empty()) fail(where, what + ": empty node name in the path (\".\" names the root)");
                if (at->contains("template")) {
                    // The path goes on inside a template included here.
                    try {
                        // In "Shop/Slot/Price", when Slot includes a template, "Price" is stored
                        // among Slot's own overrides and applied when that template is expanded.
                        // Nothing is left to change here, so the pointer is cleared and the loop
                        // below moves on.
                        forward(*at, path.substr(start), change);
                    } catch (const DataError& e) {
                        fail(where, what + ": " + e.what());
                    }
                    at = nullptr;
                    break;
                }
                Json* next = nullptr;
                if (auto ch = at->find("children"); ch != at->end() && ch->is_array())
                    for (auto& c : *ch)
                        if (c.is_object() && nodeName(c) == seg) {
                            next = &c;
                            break;
                        }
                if (!next) fail(where, what + ": no node \"" + seg + "\" below \"" + walked + "\"");
                walked += "/" + seg;
                at = next;
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
        }
        if (!at) continue;
        applyChange(*at, change, where, walked);
        // An include is left out because applyChange() has already passed its added children on to
        // the template's root.
        if (change.contains("children") && !at->contains("template"))
            additions.emplace_back(at->get_ptr<Json::object_t*>(), &change);
    }
    for (auto& [node, change] : additions) {
        Json& list = (*node)["children"];
        if (list.is_null()) list = Json::array();
        for (auto& e : (*change)["children"]) list.push_back(e);
    }
}

// Works in two ways. On a plain node the change is written straight into its JSON; on an include
// only the transform and active keys are, and the rest is gathered and handed on as an override of
// the template's root.
void SceneLoader::applyChange(Json& node, const Json& change, const std::string& where, const std::string& path) {
    const std::string what = "override of \"" + path + "\"";
    const bool include = node.contains("template");
    Json forRoot = Json::object();  // what an included template's root takes
    // Added components come first, so this change and the overrides of an
    // including file can set their fields (a shop slot's buyer).
    if (auto add = change.find("components"); add != change.end() && !include) {
        if (!add->is_array()) fail(where, what + ": \"components\" must be a list");
        Json& list = node["components"];
        if (list.is_null()) list = Json::array();
        for (auto& e : *add) list.push_back(e);
    }
    for (auto& [k, v] : change.items()) {
        if (transformOrActive(k)) {
            // The value is not checked here: buildNode() reads the changed node afterwards and
            // refuses a wrong type.
            node[k] = v;
            continue;
        }
        if (include) {
            forRoot[k] = v;
            continue;
        }
        if (k == "tag") {
            node[k] = v;
            continue;
        }
        if (k == "components") continue;  // added above
        if (k == "children") {
            if (!v.is_array()) fail(where, what + ": \"children\" must be a list");
            continue;  // added once every path is found
        }
        if (k == "name" || k == "template") fail(where, what + ": \"" + k + "\" cannot be changed here");
        // A component, by type: "UIImage", or "PreparedTween#1" for the second of its type.
        const size_t hash = k.find('#');
        const std::string typeName = k.substr(0, hash);
        size_t nth = 0;
        if (hash != std::string::npos) {
            const std::string digits = k.substr(hash + 1);
            // At most three plain digits are let through, so std::stoul can neither throw nor
            // overflow.
            if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
                fail(where, what + ": \"" + k + "\": expected TYPE or TYPE#N");
            nth = std::stoul(digits);
        }
        const TypeInfo* type = reg_.find(typeName);
        if (!type) fail(where, what + ": unknown component type \"" + typeName + "\"");
        if (!v.is_object()) fail(where, what + ": component " + k + ": expected an object of field values");
        Json* comp = nullptr;
        // Goes up only for components of the wanted type, because the type is compared first. When
        // the search fails it holds their total, which the message reports.
        size_t seen = 0;
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
            for (auto& c : *comps)
                if (c.is_object() && c.value("type", Json()) == typeName && seen++ == nth) {
                    comp = &c;
                    break;
                }
        if (!comp)
            fail(where, what + ": the node has no component " + k +
                            (seen ? " (it has " + std::to_string(seen) + " of that type)" : ""));
        for (auto& [field, value] : v.items()) {
            // Checked here so that a misspelt field is reported at the override that wrote it.
            // "enabled" is let through by name because buildComponent() handles it apart from the
            // type's fields.
            if (field != "enabled" && !type->field(field))
                fail(where, what + ": component " + typeName + " has no field \"" + field + "\"");
            (*comp)[field] = value;
        }
    }
    if (!forRoot.empty()) {
        try {
            // Merged into an override of "." that the include may already have, so both take
            // effect and this one wins where they set the same thing.
            forward(node, ".", forRoot);
        } catch (const DataError& e) {
            fail(where, what + ": " + e.what());
        }
    }
}

void SceneLoader::buildComponent(SceneNode& n, const Json& j, const std::string& nodePath, size_t index) {
    auto nodeWhere = [&nodePath] { return "node \"" + nodePath + "\""; };
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        fail(nodeWhere(), "component " + std::to_string(index) + " needs a \"type\"");
    const std::string& typeName = j["type"].get_ref<const std::string&>();
    const TypeInfo* type = reg_.find(typeName);
    if (!type) fail(nodeWhere(), "unknown component type \"" + typeName + "\"");
    // Stays outside the node until its fields are set; if one of them throws, the unfinished
    // component is dropped and never attached.
    auto comp = reg_.create(*type);
    auto compWhere = [&] { return nodeWhere() + ", component " + typeName; };
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!value.is_boolean()) fail(compWhere(), "\"enabled\" must be true or false");
            comp->setEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = type->field(key);
        if (!f) fail(compWhere(), "unknown field \"" + key + "\"");
        // Set before apply() because resolveLater() records the current place, and may be called
        // while the field is applied. Only pointers are stored, so no text is put together unless
        // it is needed.
        curNode_ = &nodePath;
        curType_ = &typeName;
        curField_ = &key;
        try {
            f->apply(comp.get(), value, *this);
        } catch (const DataError& e) {
            fail(currentWhere(), e.what());
        } catch (const Json::exception& e) {
            fail(currentWhere(), e.what());
        }
    }
    // The pointers served this component alone; once cleared, currentWhere() gives an empty place
    // instead of naming an old field.
    curNode_ = curType_ = curField_ = nullptr;
    n.addComponent(std::move(comp));
}

std::string SceneLoader::currentWhere() const {
    if (!curNode_) return "";
    return "node \"" + *curNode_ + "\", component " + *curType_ + ", field \"" + *curField_ + "\"";
}

// These lookups pass the name on to Resources. An unknown sprite or sound comes back as null, not
// as a DataError, so the caller has to test for it.
const Sprite* SceneLoader::sprite(const std::string& name) { return res_.sprite(name); }
const AudioClip* SceneLoader::clip(const std::string& name) { return res_.clip(name); }
bool SceneLoader::templateExists(const std::string& path) { return res_.templateExists(path); }

void SceneLoader::resolveLater(const std::string& path, std::function<void(SceneNode*)> set) {
    // The place is written down now: by the time the reference is settled, the loader has moved on
    // to other fields.
    pending_.push_back({path, currentWhere(), std::move(set)});
}

namespace {
SceneNode* lookUp(const std::vector<SceneNode*>& roots, const std::string& path) {
    SceneNode* found = nullptr;
    // "Root/Child": the first segment names a root of this file.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (auto* r : roots) {
        if (r->name != first) continue;
        // "Menu/Play" looks for "Play" below a root called Menu, and "Menu" alone is the root
        // itself. If the rest is not found there, the next root of the same name is tried.
        found = slash == std::string::npos ? r : r->find(std::string_view(path).substr(slash + 1));
        if (found) break;
    }
    // Template paths may also start below the template's root.
    for (size_t i = 0; !found && i < roots.size(); ++i) found = roots[i]->find(path);
    return found;
}
}  // namespace

void SceneLoader::resolveWithin(SceneNode* templateRoot, size_t from) {
    // A template's own references name its own nodes first, wherever the
    // copy sits; what is not found there is looked up in the including file.
    size_t kept = from;
    for (size_t i = from; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        // "." is the copy's own root, whatever the including file calls it.
        if (SceneNode* found = p.path == "." ? templateRoot : lookUp({templateRoot}, p.path)) {
            try {
                p.set(found);
            } catch (const DataError& e) {
                fail(p.where, e.what());
            }
        } else {
            // An entry already in its place is not moved, since moving it onto itself could empty
            // it.
            if (kept != i) pending_[kept] = std::move(p);
            ++kept;
        }
    }
    // What remains is tried again by the next template outward and at last by resolveAll(). Inner
    // copies are built first, so the innermost one gets the first look at a reference.
    pending_.resize(kept);
}

void SceneLoader::resolveAll(const std::vector<SceneNode*>& roots) {
    for (auto& p : pending_) {
        SceneNode* found = lookUp(roots, p.path);
        // The last chance for a reference: one that no template copy settled and that is not found
        // here either refuses the whole file.
        if (!found) fail(p.where, "no node at \"" + p.path + "\" in this file");
        try {
            p.set(found);
        } catch (const DataError& e) {
            fail(p.where, e.what());
        }
    }
    // Emptied so that another build with this loader does not meet references whose work is done.
    pending_.clear();
}

}  // namespace soothe
