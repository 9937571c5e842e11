#include "render/SpriteCache.h"

#include <algorithm>
#include <limits>

#include "render/Parallel.h"

namespace soothe::render {
namespace {

// Texels blown up by more than this look soft: the picture is loaded again, sharper.
constexpr float kSharperAbove = 1.25f;
// Linear filtering skips texels below half size; smaller than this on screen it does not show
// (a picture popping up from nothing passes through such sizes for a frame or two).
constexpr float kMinShimmerPixels = 8.0f;

// A picture of this many pixels (1920x1080) and up is worth packing on its own.
constexpr size_t kLongDecodePixels = size_t(1920) * 1080;

bool shimmers(float density, int reduce) { return density > 2.0f * float(reduce); }

// File pixels per screen pixel, along the tighter side (infinite for nothing on screen).
float density(int sourceW, int sourceH, float w, float h) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    return std::min(w > 0 ? float(sourceW) / w : kNone, h > 0 ? float(sourceH) / h : kNone);
}

// File pixels per texel: as few as the screen needs, and enough for the GPU to take the picture.
int blockSize(int width, int height, float wantW, float wantH, int maxReduce, int maxSide) {
    float r = float(std::max(maxReduce, 1));
    if (wantW > 0) r = std::min(r, float(width) / wantW);
    if (wantH > 0) r = std::min(r, float(height) / wantH);
    int block = std::max(1, int(r + 1e-3f));
    while ((std::max(width, height) + block - 1) / block > maxSide) ++block;
    return block;
}

}  // namespace

float SpriteCache::Entry::density(float w, float h) const { return render::density(sourceWidth, sourceHeight, w, h); }

std::pair<const std::string, SpriteCache::Slot>& SpriteCache::slotFor(const Sprite& sprite) {
    // Every item of every frame comes here: look the file up without copying it.
    if (!sprite.file.empty()) {
        if (auto it = entries_.find(sprite.file); it != entries_.end()) return *it;
    }
    const std::string key = keyOf(sprite);
    if (auto it = entries_.find(key); it != entries_.end()) return *it;
    auto& slot = *entries_.emplace(key, Slot{}).first;
    slot.second.sizeHint = size_t(std::max(sprite.widthPx, 0)) * size_t(std::max(sprite.heightPx, 0));
    if (sprite.file.empty()) {
        slot.second.entry.failed = true;
        if (log_) log_("render: sprite '" + sprite.name + "' has no image file");
    }
    return slot;
}

const SpriteCache::Entry& SpriteCache::request(const Sprite& sprite, float screenW, float screenH) {
    auto& [file, slot] = slotFor(sprite);
    const Entry& e = slot.entry;
    if (e.failed) return e;
    const bool visible = std::max(screenW, screenH) >= kMinShimmerPixels;
    if (e.reduce > 0 && !slot.queued) {
        const float d = e.density(screenW, screenH);
        const bool blurred = e.reduce > 1 && float(e.reduce) > d * kSharperAbove;
        const bool shimmer = !e.mipmapped && visible && shimmers(d, e.reduce);
        if (!blurred && !shimmer) return e;
        slot.wantMipmaps = shimmer;
    }
    slot.wantW = std::max(slot.wantW, screenW);
    slot.wantH = std::max(slot.wantH, screenH);
    // Before the file is read, the sprite's own size stands for it.
    if (visible)
        slot.densest =
            std::max(slot.densest, e.reduce > 0 ? e.density(screenW, screenH)
                                                : density(sprite.widthPx, sprite.heightPx, screenW, screenH));
    if (!slot.queued) {
        slot.queued = true;
        queue_.emplace_back(&file, &slot);
    }
    return e;
}

struct SpriteCache::Job {
    const std::string* file;
    Slot* slot;
    Picture picture;
    std::string err;
    bool ok = false;
};

void SpriteCache::load(int maxReduce, const std::function<void()>& meanwhile) {
    if (queue_.empty()) return;
    std::vector<Job> jobs;
    jobs.reserve(queue_.size());
    for (const auto& [file, slot] : queue_) jobs.push_back({file, slot, {}, {}, false});
    queue_.clear();
    // Largest first: the biggest picture bounds how long the batch takes.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.slot->sizeHint > b.slot->sizeHint; });
    // A full-screen picture decodes longest: the others go up to the GPU
    // meanwhile. Else all are packed together, to share pages best.
    const size_t alone = jobs[0].slot->sizeHint >= kLongDecodePixels ? 1 : 0;
    {
        const int maxSide = atlas_.maxTextureSize();
        Jobs decoding(jobs.size(), [&jobs, maxReduce, maxSide](size_t i) {
            Job& j = jobs[i];
            const float w = j.slot->wantW, h = j.slot->wantH;
            j.ok = loadPicture(*j.file, j.picture, j.err,
                               [=](int pw, int ph) { return blockSize(pw, ph, w, h, maxReduce, maxSide); });
        });
        if (meanwhile) meanwhile();
        std::vector<Job*> rest;
        for (size_t i = alone; i < jobs.size(); ++i) {
            decoding.wait(i);
            rest.push_back(&jobs[i]);
        }
        place(rest);
        decoding.wait(0);
    }
    if (alone) place({&jobs[0]});
}

void SpriteCache::place(const std::vector<Job*>& batch) {
    // One picture drawn below half size puts the whole batch on mipmapped
    // pages: pictures that are drawn together stay on one texture.
    bool mipmaps = false;
    for (const Job* j : batch) {
        const Slot& slot = *j->slot;
        mipmaps =
            mipmaps || slot.entry.mipmapped || slot.wantMipmaps || (j->ok && shimmers(slot.densest, j->picture.reduce));
    }
    std::vector<Image> images;
    std::vector<Job*> decoded;
    std::vector<std::pair<int, int>> texels;  // kept while the pixels go to the atlas
    for (Job* j : batch) {
        Slot& slot = *j->slot;
        slot.queued = slot.wantMipmaps = false;
        slot.wantW = slot.wantH = slot.densest = 0;
        if (!j->ok) {
            slot.entry.failed = true;  // a reload that fails keeps the picture it had
            if (log_) log_("render: " + j->err);
            continue;
        }
        decoded.push_back(j);
        texels.emplace_back(j->picture.image.width, j->picture.image.height);
        images.push_back(std::move(j->picture.image));
    }
    const std::vector<AtlasRegion> placed = atlas_.add(std::move(images), true, mipmaps);
    for (size_t i = 0; i < decoded.size(); ++i) {
        const Picture& p = decoded[i]->picture;
        Slot& slot = *decoded[i]->slot;
        Entry& e = slot.entry;
        if (!placed[i]) {
            e.failed = true;  // larger than the GPU takes
            continue;
        }
        if (e.region) atlas_.release(e.region);
        // The last column and row of texels may stand for fewer file pixels than the
        // others: the quad ends where the file's own pixels end.
        AtlasRegion r = placed[i];
        r.u1 = r.u0 + (r.u1 - r.u0) * float(p.sourceWidth) / float(p.reduce * texels[i].first);
        r.v1 = r.v0 + (r.v1 - r.v0) * float(p.sourceHeight) / float(p.reduce * texels[i].second);
        e.region = r;
        e.reduce = p.reduce;
        e.sourceWidth = p.sourceWidth;
        e.sourceHeight = p.sourceHeight;
        // Stand-alone textures have no mipmaps either; they are asked for once only.
        e.mipmapped = mipmaps;
        slot.sizeHint = size_t(p.sourceWidth) * size_t(p.sourceHeight);
    }
}

void SpriteCache::preload(const std::vector<const Sprite*>& sprites, int maxReduce) {
    for (const Sprite* s : sprites)
        if (s) request(*s, 0, 0);
    load(maxReduce);
}

void SpriteCache::clear() {
    entries_.clear();
    queue_.clear();
}

}  // namespace soothe::render
