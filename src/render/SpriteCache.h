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
// Pictures can also be prepared ahead (the next scene's): they decode on
// the loader's workers and go to the GPU a few at a time in upload(), once
// a frame; a frame that draws one of them before then waits for that one
// only. Once pictures are prepared ahead, a picture that starts showing
// small is reloaded with mipmaps the same way, shown as it was meanwhile.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Assets.h"
#include "render/AtlasPages.h"
#include "render/Image.h"
#include "render/PictureLoader.h"
#include "render/RenderLog.h"

namespace soothe::render {

class SpriteCache {
public:
    // Linear filtering skips texels below half size; smaller than this on screen it does not show
    // (a picture popping up from nothing passes through such sizes for a frame or two).
    static constexpr float kMinShimmerPixels = 8.0f;

    SpriteCache(AtlasPages& atlas, const RenderLog& log);
    ~SpriteCache();

    struct Entry {
        AtlasRegion region;  // empty until loaded, and for pictures that cannot be read
        // A big picture over several textures (region: the first one's, the
        // whole picture's uv); empty for a picture in one.
        std::vector<Tile> tiles;
        int sourceWidth = 0, sourceHeight = 0;
        bool loaded = false;
        bool mipmapped = false;  // or stand-alone, which never has them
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
    // Starts decoding those of `sprites` not on the GPU, off this thread,
    // and keeps them all from being let go this frame; true once every one
    // is on the GPU or known unreadable. Call it each frame until then.
    bool prepare(const std::vector<const Sprite*>& sprites);
    // Puts decoded pictures on the GPU, oldest request first, until their
    // pixels pass `budgetBytes` (at least one a call when any is ready).
    void upload(size_t budgetBytes);
    // Requests decoding or waiting for upload.
    size_t incoming() const { return incoming_.size(); }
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
    // Pictures that could not be read are tried again at their next draw
    // (their files came late: the web page's second package).
    void retryFailed();

private:
    struct Slot {
        Entry entry;
        std::string file;
        int widthPx = 0, heightPx = 0;  // the sprite's own size (the 1x tier's)
        float densest = 0;              // most file pixels per screen pixel where it shows
        bool wantMipmaps = false;
        bool queued = false;
        bool mipmapsBefore = false;        // had mipmaps when last on the GPU
        PictureLoader::Ticket ticket = 0;  // a decode on the loader, not yet taken
        bool rising = false;               // going to a texture of its own over frames
        uint64_t lastDrawn = 0;            // the frame that last asked for it
    };
    // Releases textures the predicate picks, given the last frame any of its sprites showed.
    size_t releaseTextures(size_t keepBytes, uint64_t idleBefore);
    const Entry& requestSlow(const Sprite& sprite, float screenW2, float screenH2);
    Slot& slotFor(const Sprite& sprite);
    // Whether the slot's picture goes on a page with mipmaps when it next goes up.
    static bool mipmapped(const Slot& slot) { return slot.mipmapsBefore || slot.wantMipmaps || slot.entry.mipmapped; }
    // `levels[i]`: picture i's mip levels where the loader made them.
    void place(std::vector<Slot*>& batch, std::vector<Picture>& pictures, std::vector<std::vector<Image>>& levels,
               std::vector<std::string>& errors, bool mipmaps, const std::vector<std::pair<int, int>>& comingToo = {},
               int group = 0);
    void stream(Slot& slot, PngBands& bands);
    static void settle(Slot& slot);
    // A picture now on the GPU: the entry takes it in place of what it had.
    void adopt(Entry& e, const AtlasRegion& region, int sourceWidth, int sourceHeight, bool mipmaps);
    // A stand-alone picture never has mipmaps: it is not asked for again
    // when it shows small (only to come back without them).
    void adopt(Entry& e, const AlonePicture& picture, int sourceWidth, int sourceHeight);
    std::string tierFile(const std::string& file) const;
    void startLoader();
    void fetch(Slot& slot);
    void forget(Slot& slot);  // drops the slot's decode or rising texture, if any
    // A big prepared picture going to its own texture a band of rows a frame.
    struct Rising {
        Slot* slot;
        Picture picture;
        AlonePicture alone;
        int row = 0;
    };
    // Making a texture costs software GL as much as sending this many times its bytes.
    static constexpr size_t kMakeCost = 3;
    // Makes tiles while they fit in `budget` (or as the frame's first
    // upload), then adds rows while `bytes` is under it (everything for
    // SIZE_MAX), counting what it did in `bytes`; once the last row is up
    // the entry takes the picture: true.
    bool raise(Rising& r, size_t budget, size_t& bytes);
    void finishRising(Slot& slot);

    AtlasPages& atlas_;
    const RenderLog& log_;
    int tier_ = 1;
    std::unordered_map<const Sprite*, Slot> entries_;
    std::vector<Slot*> queue_;
    std::unique_ptr<PictureLoader> loader_;  // made by the first prepare()
    std::vector<Slot*> incoming_;            // slots with a ticket, in the order asked
    std::vector<Rising> rising_;
    int group_ = 0;  // the atlas pages pictures go to now: one group a prepared scene
    uint64_t frame_ = 1;
    size_t budget_ = 0;
    // Most lists draw runs of one sprite: the last one asked for this frame.
    const Sprite* lastSprite_ = nullptr;
    Slot* lastSlot_ = nullptr;
};

}  // namespace soothe::render
