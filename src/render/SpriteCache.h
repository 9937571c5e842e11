#pragma once
// Sprite pictures, placed in the atlas on first use or in a preload. The art
// comes at the size a 1080p screen shows it, and in a tier at twice that for
// screens that show it much larger (`<sprites>/2x/<name>.png`, when built).
// A picture also drawn below half its size gets mipmaps (it is loaded again
// if that starts only later). A picture big enough for a texture of its own
// goes into it a band of rows at a time, never whole in memory. A file that
// cannot be read is reported once and then skipped.
// Textures are let go when no sprite on them has been drawn for a while (the
// scene that showed them is gone), and least recently drawn first whenever
// their memory is over the budget; a sprite let go loads again when drawn.

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Assets.h"
#include "render/AtlasPages.h"
#include "render/Image.h"
#include "render/RenderLog.h"

namespace soothe::render {

class SpriteCache {
public:
    // Linear filtering skips texels below half size; smaller than this on screen it does not show
    // (a picture popping up from nothing passes through such sizes for a frame or two).
    static constexpr float kMinShimmerPixels = 8.0f;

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
    // Where a tier's picture of `file` is: the 2x tier's where it was built, else the file.
    static std::string tierPath(const std::string& file, int tier);
    // The sprite's entry, where it is drawn `screenW2` x `screenH2` square
    // pixels big this frame (squared sides: the renderer has them without a
    // root); queues a load, or one with mipmaps, for load(). Sprites are known
    // by address; an address is checked against its file once a frame.
    const Entry& request(const Sprite& sprite, float screenW2, float screenH2) {
        // Runs of one loaded sprite are the common case: no lookup, no call.
        if (&sprite == lastSprite_ && lastSlot_->entry.loaded && !lastSlot_->queued &&
            (lastSlot_->entry.mipmapped || !wantsMipmaps(lastSlot_->entry, screenW2, screenH2)))
            return lastSlot_->entry;
        return requestSlow(sprite, screenW2, screenH2);
    }
    // Seen at all, and with more than two file pixels to a screen pixel along the tighter side.
    static bool wantsMipmaps(const Entry& e, float w2, float h2) {
        const float sw = float(e.sourceWidth), sh = float(e.sourceHeight);
        return std::max(w2, h2) >= kMinShimmerPixels * kMinShimmerPixels && 4.0f * w2 < sw * sw && 4.0f * h2 < sh * sh;
    }
    // Decodes what request() queued and packs the pictures into the atlas
    // together; false when nothing was queued. `meanwhile` runs on this
    // thread while pictures decode on a second one, only when some do.
    // Starts the next frame.
    bool load(const std::function<void()>& meanwhile = {});
    // Loads pictures as if drawn at their own size.
    void preload(const std::vector<const Sprite*>& sprites);
    void clear();
    size_t size() const { return entries_.size(); }

    // The GPU memory sprites may keep; 0: no limit but the idle rule.
    void setBudget(size_t bytes) { budget_ = bytes; }
    // Drawn frames after which a texture none of whose sprites showed is let go.
    static constexpr uint64_t kIdleFrames = 90;
    // Ends a drawn frame: lets go of idle textures, then of the least
    // recently drawn ones while over the budget.
    void endFrame();
    // Lets go of every sprite texture the last frame did not draw (memory
    // is short); returns the bytes freed.
    size_t releaseUnused();

private:
    struct Slot {
        Entry entry;
        std::string file;
        int widthPx = 0, heightPx = 0;  // the sprite's own size (the 1x tier's)
        float densest = 0;              // most file pixels per screen pixel where it shows
        bool wantMipmaps = false;
        bool queued = false;
        uint64_t lastDrawn = 0;  // the frame that last asked for it
    };
    // Releases textures the predicate picks, given the last frame any of its sprites showed.
    size_t releaseTextures(size_t keepBytes, uint64_t idleBefore);
    const Entry& requestSlow(const Sprite& sprite, float screenW2, float screenH2);
    Slot& slotFor(const Sprite& sprite);
    void place(std::vector<Slot*>& batch, std::vector<Picture>& pictures, std::vector<std::string>& errors,
               bool mipmaps);
    void stream(Slot& slot, PngBands& bands, bool mipmaps);
    static void settle(Slot& slot);
    // A picture now on the GPU: the entry takes it in place of what it had.
    void adopt(Entry& e, const AtlasRegion& region, int sourceWidth, int sourceHeight, bool mipmaps);
    std::string tierFile(const std::string& file) const;

    AtlasPages& atlas_;
    const RenderLog& log_;
    int tier_ = 1;
    std::unordered_map<const Sprite*, Slot> entries_;
    std::vector<Slot*> queue_;
    uint64_t frame_ = 1;
    size_t budget_ = 0;
    // Most lists draw runs of one sprite: the last one asked for this frame.
    const Sprite* lastSprite_ = nullptr;
    Slot* lastSlot_ = nullptr;
};

}  // namespace soothe::render
