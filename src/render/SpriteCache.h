#pragma once
// Sprite pictures by file, placed in the atlas on first use or in a preload.
// A file that cannot be read is reported once and then skipped.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/Assets.h"
#include "render/AtlasPages.h"
#include "render/RenderLog.h"

namespace soothe::render {

class SpriteCache {
   public:
    SpriteCache(AtlasPages& atlas, const RenderLog& log) : atlas_(atlas), log_(log) {}

    const AtlasRegion& region(const Sprite& sprite);
    void preload(const std::vector<const Sprite*>& sprites);
    void clear() { regions_.clear(); }
    size_t size() const { return regions_.size(); }

   private:
    // Pictures are known by file; a sprite without one by its name (it fails once, then stays empty).
    static std::string keyOf(const Sprite& sprite) {
        return sprite.file.empty() ? "#" + sprite.name : sprite.file;
    }
    bool decode(const Sprite& sprite, Image& out);

    AtlasPages& atlas_;
    const RenderLog& log_;
    std::unordered_map<std::string, AtlasRegion> regions_;  // failures stay as empty regions
};

}  // namespace soothe::render
