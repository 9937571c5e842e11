#include "core/SceneLoader.h"

#include "core/Registry.h"
#include "core/Resources.h"
#include "core/SceneNode.h"

namespace soothe {

namespace {
Vec3 readVec(const Json& j, const char* what) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw DataError(std::string(what) + ": expected [x, y] or [x, y, z]");
    for (auto& e : j)
        if (!e.is_number()) throw DataError(std::string(what) + ": expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}
}  // namespace

SceneLoader::SceneLoader(Resources& res, const Registry& reg, std::string file)
    : res_(res), reg_(reg), file_(std::move(file)) {}

void SceneLoader::fail(const std::string& where, const std::string& what) const {
    throw DataError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

std::vector<std::unique_ptr<SceneNode>> SceneLoader::buildScene(const Json& doc) {
    if (!doc.is_object()) fail("", "expected an object with \"nodes\"");
    for (auto& [k, v] : doc.items())
        if (k != "nodes" && k != "name") fail("", "unknown key \"" + k + "\"");
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) fail("", "expected \"nodes\": [ ... ]");
    std::vector<std::unique_ptr<SceneNode>> roots;
    for (auto& n : doc["nodes"]) roots.push_back(buildNode(n, ""));
    std::vector<SceneNode*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    resolveAll(raw);
    return roots;
}

std::unique_ptr<SceneNode> SceneLoader::buildTemplate(const Json& doc) {
    if (!doc.is_object() || !doc.contains("root")) fail("", "expected an object with \"root\": node");
    for (auto& [k, v] : doc.items())
        if (k != "root") fail("", "unknown key \"" + k + "\"");
    auto root = buildNode(doc["root"], "");
    resolveAll({root.get()});
    return root;
}

std::unique_ptr<SceneNode> SceneLoader::buildNode(const Json& j, const std::string& parentPath) {
    auto below = [&parentPath] { return parentPath.empty() ? std::string() : "below node \"" + parentPath + "\""; };
    if (!j.is_object()) fail(below(), "a node must be an object");
    if (j.contains("template")) return buildFromTemplate(j, parentPath);
    const auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
        fail(below(), "a node needs a \"name\"");
    const std::string& name = nameIt->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos) fail("node \"" + name + "\"", "names cannot contain '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Messages are composed only when something is wrong.
    auto where = [&path] { return "node \"" + path + "\""; };
    auto node = std::make_unique<SceneNode>(name);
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
            if (std::string_view(e.what()).rfind(file_, 0) == 0) throw;
            fail(where(), e.what());
        }
    }
    if (components) {
        if (!components->is_array()) fail(where(), "\"components\" must be a list");
        size_t i = 0;
        for (auto& c : *components) buildComponent(*node, c, path, i++);
    }
    if (children) {
        if (!children->is_array()) fail(where(), "\"children\" must be a list");
        for (auto& c : *children) node->addChild(buildNode(c, path));
    }
    return node;
}

std::unique_ptr<SceneNode> SceneLoader::buildFromTemplate(const Json& j, const std::string& parentPath) {
    const std::string where = parentPath.empty() ? "top level" : "below node \"" + parentPath + "\"";
    if (!j["template"].is_string()) fail(where, "\"template\" must be a template path");
    const std::string path = j["template"].get<std::string>();
    for (auto& [k, v] : j.items())
        if (k != "template" && k != "name" && k != "active" && k != "position" && k != "rotation" && k != "scale")
            fail(where, "a template node takes only name, active, position, rotation and scale, not \"" + k + "\"");
    if (++depth_ > 16) fail(where, "templates nest too deep (does \"" + path + "\" include itself?)");
    if (!res_.templateExists(path)) fail(where, "no template \"" + path + "\"");
    const Json& doc = res_.templateFile(path);
    if (!doc.is_object() || !doc.contains("root")) fail(where, "template \"" + path + "\" has no \"root\"");
    // Its nodes are read as if written here; overrides apply to its root.
    Json root = doc["root"];
    for (const char* k : {"name", "active", "position", "rotation", "scale"})
        if (j.contains(k)) root[k] = j[k];
    auto node = buildNode(root, parentPath);
    --depth_;
    return node;
}

void SceneLoader::buildComponent(SceneNode& n, const Json& j, const std::string& nodePath, size_t index) {
    auto nodeWhere = [&nodePath] { return "node \"" + nodePath + "\""; };
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        fail(nodeWhere(), "component " + std::to_string(index) + " needs a \"type\"");
    const std::string& typeName = j["type"].get_ref<const std::string&>();
    const TypeInfo* type = reg_.find(typeName);
    if (!type) fail(nodeWhere(), "unknown component type \"" + typeName + "\"");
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
        curNode_ = &nodePath;
        curType_ = &typeName;
        curField_ = &key;
        try {
            f->apply(comp.get(), value, *this);
        } catch (const DataError& e) {
            fail(currentWhere(), e.what());
        }
    }
    curNode_ = curType_ = curField_ = nullptr;
    n.addComponent(std::move(comp));
}

std::string SceneLoader::currentWhere() const {
    if (!curNode_) return "";
    return "node \"" + *curNode_ + "\", component " + *curType_ + ", field \"" + *curField_ + "\"";
}

const Sprite* SceneLoader::sprite(const std::string& name) { return res_.sprite(name); }
const AudioClip* SceneLoader::clip(const std::string& name) { return res_.clip(name); }
bool SceneLoader::templateExists(const std::string& path) { return res_.templateExists(path); }

void SceneLoader::resolveLater(const std::string& path, std::function<void(SceneNode*)> set) {
    pending_.push_back({path, currentWhere(), std::move(set)});
}

void SceneLoader::resolveAll(const std::vector<SceneNode*>& roots) {
    for (auto& p : pending_) {
        SceneNode* found = nullptr;
        // "Root/Child": the first segment names a root of this file.
        const size_t slash = p.path.find('/');
        const std::string first = p.path.substr(0, slash);
        for (auto* r : roots) {
            if (r->name != first) continue;
            found = slash == std::string::npos ? r : r->find(std::string_view(p.path).substr(slash + 1));
            if (found) break;
        }
        // Template paths may also start below the template's root.
        for (size_t i = 0; !found && i < roots.size(); ++i) found = roots[i]->find(p.path);
        if (!found) fail(p.where, "no node at \"" + p.path + "\" in this file");
        try {
            p.set(found);
        } catch (const DataError& e) {
            fail(p.where, e.what());
        }
    }
    pending_.clear();
}

}  // namespace soothe
