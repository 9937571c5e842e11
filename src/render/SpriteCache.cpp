#include "render/SpriteCache.h"

#include <algorithm>
#include <limits>

#include "render/Parallel.h"

namespace soothe::render {
namespace {

// Texels blown up by more than this look soft: the picture is loaded again, sharper.
constexpr float kSharperAbove = 1.25f;

int blockSize(int width, int height, float wantW, float wantH, int maxReduce) {
    float r = float(std::max(maxReduce, 1));
    if (wantW > 0) r = std::min(r, float(width) / wantW);
    if (wantH > 0) r = std::min(r, float(height) / wantH);
    return std::max(1, int(r + 1e-3f));
}

}  // namespace

float SpriteCache::Entry::density(float w, float h) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    return std::min(w > 0 ? float(sourceWidth) / w : kNone, h > 0 ? float(sourceHeight) / h : kNone);
}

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
    if (e.reduce == 0 || (e.reduce > 1 && float(e.reduce) > e.density(screenW, screenH) * kSharperAbove)) {
        slot.wantW = std::max(slot.wantW, screenW);
        slot.wantH = std::max(slot.wantH, screenH);
        if (!slot.queued) {
            slot.queued = true;
            queue_.emplace_back(&file, &slot);
        }
    }
    return e;
}

void SpriteCache::load(int maxReduce) {
    if (queue_.empty()) return;
    struct Job {
        const std::string* file;
        Slot* slot;
        Picture picture;
        std::string err;
        bool ok = false;
    };
    std::vector<Job> jobs;
    jobs.reserve(queue_.size());
    for (const auto& [file, slot] : queue_) jobs.push_back({file, slot, {}, {}, false});
    queue_.clear();
    // Largest first: the biggest picture bounds how long the batch takes.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.slot->sizeHint > b.slot->sizeHint; });
    runJobs(jobs.size(), [&jobs, maxReduce](size_t i) {
        Job& j = jobs[i];
        const float w = j.slot->wantW, h = j.slot->wantH;
        j.ok = loadPicture(*j.file, j.picture, j.err,
                           [=](int pw, int ph) { return blockSize(pw, ph, w, h, maxReduce); });
    });

    std::vector<const Image*> images;
    std::vector<Job*> decoded;
    for (Job& j : jobs) {
        j.slot->queued = false;
        j.slot->wantW = j.slot->wantH = 0;
        if (j.ok) {
            images.push_back(&j.picture.image);
            decoded.push_back(&j);
            continue;
        }
        j.slot->entry.failed = true;  // a reload that fails keeps the coarser picture it had
        if (log_) log_("render: " + j.err);
    }
    const std::vector<AtlasRegion> placed = atlas_.add(images, true);
    for (size_t i = 0; i < decoded.size(); ++i) {
        const Picture& p = decoded[i]->picture;
        Slot& slot = *decoded[i]->slot;
        Entry& e = slot.entry;
        if (!placed[i]) {
            e.failed = true;  // larger than the GPU takes
            continue;
        }
        if (e.region) atlas_.release(e.region);
        // The last column and row of texels may stand for fewer file pixels than the others:
        // the quad ends where the file's own pixels end.
        AtlasRegion r = placed[i];
        r.u1 = r.u0 + (r.u1 - r.u0) * float(p.sourceWidth) / float(p.reduce * p.image.width);
        r.v1 = r.v0 + (r.v1 - r.v0) * float(p.sourceHeight) / float(p.reduce * p.image.height);
        e.region = r;
        e.reduce = p.reduce;
        e.sourceWidth = p.sourceWidth;
        e.sourceHeight = p.sourceHeight;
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
