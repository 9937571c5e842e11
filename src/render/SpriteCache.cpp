#include "render/TmpTrace.h"
#include "render/SpriteCache.h"

namespace soothe::render {

bool SpriteCache::decode(const Sprite& sprite, Image& out) {
soothe_tmp::Scope _s("decode");
    std::string err;
    if (sprite.file.empty())
        err = "sprite '" + sprite.name + "' has no image file";
    else if (loadPng(sprite.file, out, err)) {
        if (std::getenv("TT")) std::fprintf(stderr, "TTF %s %d %d\n", sprite.file.c_str(), out.width, out.height);
        return true;
    }
    if (log_) log_("render: " + err);
    return false;
}

const AtlasRegion& SpriteCache::region(const Sprite& sprite) {
    // Every item of every frame comes here: look the file up without copying it.
    if (!sprite.file.empty()) {
        if (auto it = regions_.find(sprite.file); it != regions_.end()) return it->second;
    }
    const std::string key = keyOf(sprite);
    if (auto it = regions_.find(key); it != regions_.end()) return it->second;
    Image image;
    AtlasRegion r;
    if (decode(sprite, image)) r = atlas_.add(image, true);
    return regions_.emplace(key, r).first->second;
}

void SpriteCache::preload(const std::vector<const Sprite*>& sprites) {
    std::vector<std::string> keys;
    std::vector<Image> images;
    images.reserve(sprites.size());
    for (const Sprite* s : sprites) {
        if (!s) continue;
        std::string key = keyOf(*s);
        if (regions_.count(key)) continue;
        Image image;
        if (!decode(*s, image)) {
            regions_.emplace(key, AtlasRegion{});
            continue;
        }
        regions_.emplace(key, AtlasRegion{});  // also dedupes repeats within this call
        keys.push_back(std::move(key));
        images.push_back(std::move(image));
    }
    std::vector<const Image*> ptrs;
    for (const Image& im : images) ptrs.push_back(&im);
    const std::vector<AtlasRegion> placed = atlas_.add(ptrs, true);
    for (size_t i = 0; i < keys.size(); ++i) regions_[keys[i]] = placed[i];
}

}  // namespace soothe::render
