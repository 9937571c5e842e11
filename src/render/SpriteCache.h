#pragma once
// Sprite pictures, placed in the atlas on first use or in a preload. The art
// comes at the size a 1080p screen shows it, and in a tier at twice that for
// screens that show it much larger (`<sprites>/2x/<name>.png`, when built).
// A picture also drawn below half its size gets mipmaps (it is loaded again
// if that starts only later). A file that cannot be read is reported once
// and then skipped.

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Assets.h"
#include "render/AtlasPages.h"
#include "render/RenderLog.h"

namespace soothe::render {

class SpriteCache {
public:
    SpriteCache(AtlasPages& atlas, const RenderLog& log) : atlas_(atlas), log_(log) {}

    struct Entry {
        AtlasRegion region;  // empty until loaded, and for pictures that cannot be read
        int sourceWidth = 0, sourceHeight = 0;
        bool loaded = false;
        bool mipmapped = false;
        bool failed = false;
    };

    // Which art tier to load: 1 (as 1080p shows it) or 2 (twice that). A change drops every
    // picture: the caller releases the atlas with it.
    void setTier(int tier);
    int tier() const { return tier_; }
    // The sprite's entry, where it is drawn `screenW` x `screenH` pixels big
    // this frame; queues a load, or one with mipmaps, for load(). Sprites are
    // known by address; an address is checked against its file once a frame.
    const Entry& request(const Sprite& sprite, float screenW, float screenH);
    // Decodes what request() queued and packs the pictures into the atlas
    // together. `meanwhile` runs on this thread while they decode, only when
    // there is something to decode.
    // Starts the next frame.
    void load(const std::function<void()>& meanwhile = {});
    // Loads pictures as if drawn at their own size.
    void preload(const std::vector<const Sprite*>& sprites);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    struct Slot {
        Entry entry;
        std::string file;
        float densest = 0;  // most file pixels per screen pixel where it shows
        bool wantMipmaps = false;
        bool queued = false;
    };
    Slot& slotFor(const Sprite& sprite);
    void place(std::vector<Slot*>& batch, std::vector<Picture>& pictures, std::vector<std::string>& errors);
    std::string tierFile(const std::string& file) const;

    AtlasPages& atlas_;
    const RenderLog& log_;
    int tier_ = 1;
    std::unordered_map<const Sprite*, Slot> entries_;
    std::vector<Slot*> queue_;
    // Most lists draw runs of one sprite: the last one asked for this frame.
    const Sprite* lastSprite_ = nullptr;
    Slot* lastSlot_ = nullptr;
};

}  // namespace soothe::render
