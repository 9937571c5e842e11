#pragma once
// Sprite pictures by file, placed in the atlas on first use or in a preload.
// The art is drawn at twice the pixels of a 1080p screen; a picture is kept
// only as sharp as the screen shows it (each texel a whole block of the
// file's pixels), and loaded again, sharper, once it is drawn bigger than
// that. A picture also drawn below half that size gets mipmaps (it is
// loaded again if that starts only later). A file that cannot be read is
// reported once and then skipped.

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
        int reduce = 0;      // file pixels per texel along each side; 0: not loaded
        int sourceWidth = 0, sourceHeight = 0;
        bool mipmapped = false;
        bool failed = false;

        // File pixels per screen pixel where the picture is drawn `w` x `h` pixels big.
        float density(float w, float h) const;
    };

    // The sprite's entry, where it is drawn `screenW` x `screenH` pixels big
    // this frame; queues a load, or a sharper one, for load().
    const Entry& request(const Sprite& sprite, float screenW, float screenH);
    // Decodes what request() queued, in parallel, with texels no larger than
    // the screen pixels asked for, nor more than `maxReduce` file pixels wide,
    // and packs the pictures into the atlas together. `meanwhile` runs on this
    // thread while they decode (only when there is something to decode).
    void load(int maxReduce, const std::function<void()>& meanwhile = {});
    // Loads pictures as if drawn at their own size, `maxReduce` as above.
    void preload(const std::vector<const Sprite*>& sprites, int maxReduce);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    struct Slot {
        Entry entry;
        float wantW = 0, wantH = 0;  // largest size asked for since the last load
        float densest = 0;           // most file pixels per screen pixel where it shows
        bool wantMipmaps = false;
        bool queued = false;
        size_t sizeHint = 0;  // pixels in the file, for ordering the decodes
    };
    // Pictures are known by file; a sprite without one by its name (it fails once, then stays empty).
    static std::string keyOf(const Sprite& sprite) { return sprite.file.empty() ? "#" + sprite.name : sprite.file; }
    struct Job;
    std::pair<const std::string, Slot>& slotFor(const Sprite& sprite);
    void place(const std::vector<Job*>& batch);

    AtlasPages& atlas_;
    const RenderLog& log_;
    std::unordered_map<std::string, Slot> entries_;
    std::vector<std::pair<const std::string*, Slot*>> queue_;  // file, slot
};

}  // namespace soothe::render
