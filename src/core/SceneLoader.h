#pragma once
// Builds node trees from scene and template files, checking every element
// against the registry. Nothing is live until the whole tree is built and
// every reference resolved: a bad file throws DataError and leaves no trace.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FieldCodec.h"

namespace soothe {

class Resources;
class Registry;
class SceneNode;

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
    void resolveAll(const std::vector<SceneNode*>& roots);
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;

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
    int depth_ = 0;
};

}  // namespace soothe
