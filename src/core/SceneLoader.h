#pragma once
// Builds node trees from scene and template files, checking every element
// against the registry. Nothing is live until the whole tree is built and
// every reference resolved: a bad file throws DataError and leaves no trace.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FieldCodec.h"

namespace soothe {

class Resources;
class Registry;
class SceneNode;

// Bounds that turn hostile or runaway files into clear errors instead of a
// blown stack or memory.
struct LoadLimits {
    static constexpr int kMaxNodeDepth = 64;           // nodes below nodes, templates included
    static constexpr int kMaxTemplateNesting = 16;     // templates including templates
    static constexpr size_t kMaxNodesPerLoad = 20000;  // nodes one scene load or template copy creates
    // JSON values copied from templates in one load: bounds fan-out of data as well as of nodes.
    static constexpr size_t kMaxTemplateValuesPerLoad = 1000000;
};

class SceneLoader : private LoadContext {
public:
    SceneLoader(Resources& res, const Registry& reg, std::string file);

    // A scene file: {"nodes": [node, ...]}.
    std::vector<std::unique_ptr<SceneNode>> buildScene(const Json& doc);
    // A template file: {"root": node}.
    std::unique_ptr<SceneNode> buildTemplate(const Json& doc);

private:
    std::unique_ptr<SceneNode> buildNode(const Json& j, const std::string& parentPath);
    std::unique_ptr<SceneNode> buildFromTemplate(const Json& j, const std::string& parentPath);
    void buildComponent(SceneNode& n, const Json& j, const std::string& nodePath, size_t index);
    void resolveWithin(SceneNode* templateRoot, size_t from);
    void resolveAll(const std::vector<SceneNode*>& roots);
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;

    // Overrides of a template include, applied to a copy of the template's
    // root before it is built (see docs/scene-format.md).
    void applyOverrides(Json& root, const Json& overrides, const std::string& where);
    void applyChange(Json& node, const Json& change, const std::string& where, const std::string& path);
    // The name a node of a file will have (an include without "name" takes its template root's).
    std::string nodeName(const Json& node, int hops = 0);
    // Counts a template's values against the load's budget, once per include.
    void chargeTemplate(const std::string& path, const Json& doc, const std::string& where);

    const Sprite* sprite(const std::string& name) override;
    const AudioClip* clip(const std::string& name) override;
    bool templateExists(const std::string& path) override;
    void resolveLater(const std::string& path, std::function<void(SceneNode*)> set) override;

    struct Pending {
        std::string path;
        std::string where;
        std::function<void(SceneNode*)> set;
    };
    Resources& res_;
    const Registry& reg_;
    std::string file_;
    // The field being read, for messages.
    std::string currentWhere() const;
    const std::string* curNode_ = nullptr;
    const std::string* curType_ = nullptr;
    const std::string* curField_ = nullptr;
    std::vector<Pending> pending_;
    int templateDepth_ = 0;
    int nodeDepth_ = 0;
    size_t nodes_ = 0;
    size_t templateValues_ = 0;
    std::map<std::string, size_t> templateWeight_;
};

}  // namespace soothe
